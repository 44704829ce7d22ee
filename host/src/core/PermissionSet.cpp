#include "PermissionSet.h"

#include <QStringList>

namespace norva {

PermissionSet PermissionSet::mainWindow()
{
    PermissionSet set;
    set.allow(QStringLiteral("app"),
              {QStringLiteral("bundle_type"), QStringLiteral("identifier"), QStringLiteral("register_listener"),
               QStringLiteral("remove_listener"), QStringLiteral("framework_version"), QStringLiteral("version")});
    set.allow(QStringLiteral("deep-link"), {QStringLiteral("get_current")});
    set.allow(QStringLiteral("event"), {QStringLiteral("emit"), QStringLiteral("emit_to"), QStringLiteral("listen"),
                                        QStringLiteral("unlisten")});
    set.allow(QStringLiteral("image"), {QStringLiteral("from_bytes"), QStringLiteral("from_path"),
                                        QStringLiteral("new"), QStringLiteral("rgba"), QStringLiteral("size")});
    set.allow(QStringLiteral("menu"),
              {QStringLiteral("append"), QStringLiteral("create_default"), QStringLiteral("insert"),
               QStringLiteral("is_checked"), QStringLiteral("is_enabled"), QStringLiteral("items"),
               QStringLiteral("popup"), QStringLiteral("prepend"), QStringLiteral("remove"),
               QStringLiteral("remove_at"), QStringLiteral("set_accelerator"),
               QStringLiteral("set_as_application_menu"), QStringLiteral("set_as_help_menu"),
               QStringLiteral("set_as_window_menu"), QStringLiteral("set_as_windows_menu"),
               QStringLiteral("set_checked"), QStringLiteral("set_enabled"), QStringLiteral("set_icon"),
               QStringLiteral("set_text"), QStringLiteral("text")});
    set.allow(QStringLiteral("path"),
              {QStringLiteral("basename"), QStringLiteral("dirname"), QStringLiteral("extname"),
               QStringLiteral("is_absolute"), QStringLiteral("join"), QStringLiteral("normalize"),
               QStringLiteral("resolve"), QStringLiteral("resolve_directory")});
    set.allow(QStringLiteral("resources"), {QStringLiteral("close")});
    set.allow(QStringLiteral("shell"), {QStringLiteral("open")});
    set.allow(QStringLiteral("tray"),
              {QStringLiteral("get_by_id"), QStringLiteral("remove_by_id"), QStringLiteral("set_icon"),
               QStringLiteral("set_icon_as_template"), QStringLiteral("set_menu"),
               QStringLiteral("set_show_menu_on_left_click"), QStringLiteral("set_temp_dir_path"),
               QStringLiteral("set_title"), QStringLiteral("set_tooltip"), QStringLiteral("set_visible")});
    set.allow(QStringLiteral("webview"), {QStringLiteral("get_all_webviews"), QStringLiteral("toggle_devtools"),
                                          QStringLiteral("position"), QStringLiteral("size")});
    set.allow(QStringLiteral("window"),
              {QStringLiteral("available_monitors"), QStringLiteral("current_monitor"),
               QStringLiteral("cursor_position"), QStringLiteral("get_all_windows"),
               QStringLiteral("inner_position"), QStringLiteral("inner_size"), QStringLiteral("toggle_maximize"),
               QStringLiteral("is_always_on_top"), QStringLiteral("is_closable"), QStringLiteral("is_decorated"),
               QStringLiteral("is_enabled"), QStringLiteral("is_focused"), QStringLiteral("is_fullscreen"),
               QStringLiteral("is_maximizable"), QStringLiteral("is_maximized"), QStringLiteral("is_minimizable"),
               QStringLiteral("is_minimized"), QStringLiteral("is_resizable"), QStringLiteral("is_visible"),
               QStringLiteral("monitor_from_point"), QStringLiteral("outer_position"),
               QStringLiteral("outer_size"), QStringLiteral("primary_monitor"), QStringLiteral("scale_factor"),
               QStringLiteral("theme"), QStringLiteral("title")});
    // The protected session slot of the UI's local store.
    set.allow(QStringLiteral("secure-store"),
              {QStringLiteral("getItem"), QStringLiteral("setItem"), QStringLiteral("removeItem"),
               QStringLiteral("getAllKeys"), QStringLiteral("multiGet"), QStringLiteral("multiSet"),
               QStringLiteral("multiRemove"), QStringLiteral("clear")});
    return set;
}

void PermissionSet::allow(const QString& family, const QSet<QString>& operations)
{
    m_operationsByFamily[family].unite(operations);
}

bool PermissionSet::allows(const QString& command) const
{
    const QLatin1String prefix(builtInPrefix);
    if (!command.startsWith(prefix))
        return !command.isEmpty();
    const QStringView name = QStringView(command).mid(prefix.size());
    const qsizetype bar = name.indexOf(QLatin1Char('|'));
    if (bar <= 0 || bar == name.size() - 1)
        return false;
    const auto family = m_operationsByFamily.constFind(name.left(bar).toString());
    return family != m_operationsByFamily.constEnd() && family->contains(name.mid(bar + 1).toString());
}

}  // namespace norva
