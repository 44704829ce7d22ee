#include "StandardActions.h"

#include "core/AppConfiguration.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace norva {

namespace {

inline constexpr char aboutRightsLine[] = "© 2025 Norva AI. All rights reserved.";
inline constexpr char aboutWebAddress[] = "https://norva.ai";

QWidget* activeOr(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}

QWebEngineView* webViewAround(QWidget* widget)
{
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* view = qobject_cast<QWebEngineView*>(current))
            return view;
    }
    return nullptr;
}

// Edit commands go to the focused field: the web view's page when the focus is in a page,
// else a Qt text field's own slot of the same name.
void runEditCommand(QWebEnginePage::WebAction webAction, const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (QWebEngineView* view = webViewAround(focus)) {
        view->page()->triggerAction(webAction);
        return;
    }
    QMetaObject::invokeMethod(focus, slot);
}

struct EditCommand {
    const char* label;
    QKeySequence::StandardKey key;
    QWebEnginePage::WebAction webAction;
    const char* slot;
};

EditCommand editCommand(StandardEntry entry)
{
    switch (entry) {
    case StandardEntry::Undo:
        return {QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), QKeySequence::Undo, QWebEnginePage::Undo, "undo"};
    case StandardEntry::Redo:
        return {QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), QKeySequence::Redo, QWebEnginePage::Redo, "redo"};
    case StandardEntry::Cut:
        return {QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), QKeySequence::Cut, QWebEnginePage::Cut, "cut"};
    case StandardEntry::Copy:
        return {QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), QKeySequence::Copy, QWebEnginePage::Copy, "copy"};
    case StandardEntry::Paste:
        return {QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), QKeySequence::Paste, QWebEnginePage::Paste, "paste"};
    default:
        return {QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QKeySequence::SelectAll, QWebEnginePage::SelectAll,
                "selectAll"};
    }
}

}  // namespace

StandardActions::StandardActions(std::function<void()> quit, std::function<QWidget*()> mainWindow)
    : m_quit(std::move(quit)), m_mainWindow(std::move(mainWindow))
{
}

QAction* StandardActions::create(StandardEntry entry, QObject* parent) const
{
    const QString product = QString::fromLatin1(defaults::productName);
    auto make = [parent](const QString& label, const QKeySequence& shortcut = {}) {
        auto* action = new QAction(label, parent);
        action->setShortcut(shortcut);
        return action;
    };

    QAction* action = nullptr;
    switch (entry) {
    case StandardEntry::About:
        action = make(QCoreApplication::translate("MAC_APPLICATION_MENU", "About %1").arg(product));
        action->setMenuRole(QAction::AboutRole);
        QObject::connect(action, &QAction::triggered, action, [this] { showAbout(); });
        return action;
    case StandardEntry::Hide:
    case StandardEntry::HideOthers:
    case StandardEntry::ShowAll:
        return nullptr;
    case StandardEntry::Quit:
        action = make(QCoreApplication::translate("MAC_APPLICATION_MENU", "Quit %1").arg(product), QKeySequence::Quit);
        action->setMenuRole(QAction::QuitRole);
        QObject::connect(action, &QAction::triggered, action, [this] { m_quit(); });
        return action;
    case StandardEntry::CloseWindow:
        action = make(QCoreApplication::translate("QMdiSubWindow", "&Close"), QKeySequence::Close);
        QObject::connect(action, &QAction::triggered, action, [this] {
            if (QWidget* window = activeOr(m_mainWindow()))
                window->close();
        });
        return action;
    case StandardEntry::Minimize:
        action = make(QCoreApplication::translate("QMdiSubWindow", "Mi&nimize"));
        QObject::connect(action, &QAction::triggered, action, [this] {
            if (QWidget* window = activeOr(m_mainWindow()))
                window->showMinimized();
        });
        return action;
    case StandardEntry::ToggleFullScreen:
        action = make(QCoreApplication::translate("StandardActions", "Toggle Full Screen"), QKeySequence::FullScreen);
        QObject::connect(action, &QAction::triggered, action, [this] {
            if (QWidget* window = activeOr(m_mainWindow()))
                window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
        });
        return action;
    case StandardEntry::Undo:
    case StandardEntry::Redo:
    case StandardEntry::Cut:
    case StandardEntry::Copy:
    case StandardEntry::Paste:
    case StandardEntry::SelectAll: {
        const EditCommand command = editCommand(entry);
        action = make(QCoreApplication::translate("QLineEdit", command.label), command.key);
        // The shortcut is shown in the menu, but the key itself stays with the focused field,
        // which already knows how to copy, paste and undo.
        action->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(action, &QAction::triggered, action,
                         [command] { runEditCommand(command.webAction, command.slot); });
        return action;
    }
    }
    return nullptr;
}

void StandardActions::showAbout() const
{
    const QString product = QString::fromLatin1(defaults::productName);
    const QString text = QStringLiteral("<b>%1</b><br>Version %2<br><br>%3<br>%4")
                             .arg(product, QString::fromLatin1(aboutVersionText), QString::fromUtf8(aboutRightsLine),
                                  QString::fromLatin1(aboutWebAddress));
    auto* box = new QMessageBox(QMessageBox::NoIcon,
                                QCoreApplication::translate("MAC_APPLICATION_MENU", "About %1").arg(product), text,
                                QMessageBox::Ok, m_mainWindow());
    box->setTextFormat(Qt::RichText);
    // Closing a dialog only hides it (the close guard), so the box removes itself when done.
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    box->open();
}

}  // namespace norva
