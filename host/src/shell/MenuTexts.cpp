#include "MenuTexts.h"

#include <QJsonObject>

#include <array>

namespace norva {

namespace {

struct Field {
    const char* key;
    QString MenuTexts::*member;
};

// Declaration order of the record; parsing reports the first problem in this order.
constexpr std::array<Field, 21> fields{{
    {"settings", &MenuTexts::settings},
    {"aiSettings", &MenuTexts::aiSettings},
    {"file", &MenuTexts::file},
    {"newDraft", &MenuTexts::newDraft},
    {"edit", &MenuTexts::edit},
    {"view", &MenuTexts::view},
    {"dashboard", &MenuTexts::dashboard},
    {"inbox", &MenuTexts::inbox},
    {"tasks", &MenuTexts::tasks},
    {"calendar", &MenuTexts::calendar},
    {"deals", &MenuTexts::deals},
    {"aiControl", &MenuTexts::aiControl},
    {"knowledge", &MenuTexts::knowledge},
    {"toggleSidebar", &MenuTexts::toggleSidebar},
    {"search", &MenuTexts::search},
    {"window", &MenuTexts::window},
    {"help", &MenuTexts::help},
    {"openApp", &MenuTexts::openApp},
    {"noEmails", &MenuTexts::noEmails},
    {"noDrafts", &MenuTexts::noDrafts},
    {"agentsLoading", &MenuTexts::agentsLoading},
}};

}  // namespace

MenuTexts danishMenuTexts()
{
    return MenuTexts{
        .settings = QStringLiteral("Indstillinger…"),
        .aiSettings = QStringLiteral("AI-indstillinger…"),
        .file = QStringLiteral("Arkiv"),
        .newDraft = QStringLiteral("Ny kladde"),
        .edit = QStringLiteral("Rediger"),
        .view = QStringLiteral("Oversigt"),
        .dashboard = QStringLiteral("Dashboard"),
        .inbox = QStringLiteral("Indbakke"),
        .tasks = QStringLiteral("Opgaver"),
        .calendar = QStringLiteral("Kalender"),
        .deals = QStringLiteral("Deals"),
        .aiControl = QStringLiteral("AI Kontrolcenter"),
        .knowledge = QStringLiteral("Vidensbase"),
        .toggleSidebar = QStringLiteral("Vis/skjul sidebar"),
        .search = QStringLiteral("Søg…"),
        .window = QStringLiteral("Vindue"),
        .help = QStringLiteral("Hjælp"),
        .openApp = QStringLiteral("Åbn Norva"),
        .noEmails = QStringLiteral("Ingen ventende emails"),
        .noDrafts = QStringLiteral("Ingen kladder klar"),
        .agentsLoading = QStringLiteral("Agenter: indlæser…"),
    };
}

std::optional<MenuTexts> parseMenuTexts(const QJsonValue& record, QString* error)
{
    auto fail = [error](const QString& message) -> std::optional<MenuTexts> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (!record.isObject())
        return fail(QStringLiteral("expected a record of menu texts"));

    const QJsonObject object = record.toObject();
    MenuTexts texts;
    for (const Field& field : fields) {
        const QString key = QString::fromLatin1(field.key);
        const auto value = object.constFind(key);
        if (value == object.constEnd())
            return fail(QStringLiteral("missing field `%1`").arg(key));
        if (!value->isString())
            return fail(QStringLiteral("invalid type for field `%1`, expected a string").arg(key));
        texts.*field.member = value->toString();
    }
    return texts;
}

}  // namespace norva
