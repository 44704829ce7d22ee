#include "core/CommandArguments.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using namespace norva;

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

const ArgumentSchema termsSchema{ArgumentSpec::record(
    QStringLiteral("request"), {ArgumentSpec::text(QStringLiteral("url")), ArgumentSpec::text(QStringLiteral("title"))})};

const ArgumentSchema storeSchema{
    ArgumentSpec::listOf(QStringLiteral("entries"),
                         ArgumentSpec::tuple(QString(), {ArgumentSpec::text(QString()), ArgumentSpec::text(QString())})),
    ArgumentSpec::text(QStringLiteral("with")).optional().orNull(),
    ArgumentSpec::number(QStringLiteral("limit")).optional(),
};

}  // namespace

TEST(CommandArguments, ErrorsNameTheArgumentTheCommandAndWhatIsWrong)
{
    struct Case {
        const ArgumentSchema* schema;
        const char* json;
        const char* error;  // nullptr: valid
    };
    const Case cases[] = {
        {&termsSchema, R"({"request": {"url": "https://a.dk", "title": "Terms"}})", nullptr},
        {&termsSchema, R"({"request": {"url": "x", "title": "y", "extra": 1}, "more": true})", nullptr},
        {&termsSchema, R"({})", "invalid argument `request` of command `cmd`: missing"},
        {&termsSchema, R"({"request": "https://a.dk"})",
         "invalid argument `request` of command `cmd`: expected a record, found text"},
        {&termsSchema, R"({"request": {"title": "Terms"}})",
         "invalid argument `request` of command `cmd`: missing field `url`"},
        {&termsSchema, R"({"request": {"url": 5, "title": "Terms"}})",
         "invalid argument `request` of command `cmd`: `url`: expected text, found a number"},
        {&termsSchema, R"({"request": {"url": null, "title": "Terms"}})",
         "invalid argument `request` of command `cmd`: `url`: expected text, found null"},
        {&storeSchema, R"({"entries": [["a", "1"], ["b", "2"]], "with": null, "limit": 3})", nullptr},
        {&storeSchema, R"({"entries": []})", nullptr},
        {&storeSchema, R"({"entries": [["a", "1"], ["b"]]})",
         "invalid argument `entries` of command `cmd`: `[1]`: expected 2 items, found 1"},
        {&storeSchema, R"({"entries": [["a", 1]]})",
         "invalid argument `entries` of command `cmd`: `[0][1]`: expected text, found a number"},
        {&storeSchema, R"({"entries": {"a": "1"}})",
         "invalid argument `entries` of command `cmd`: expected a list, found a record"},
        {&storeSchema, R"({"entries": [], "with": 7})",
         "invalid argument `with` of command `cmd`: expected text, found a number"},
        {&storeSchema, R"({"entries": [], "limit": null})",
         "invalid argument `limit` of command `cmd`: expected a number, found null"},
    };
    for (const Case& test : cases) {
        const std::optional<QString> error = validateArguments(QStringLiteral("cmd"), *test.schema, parse(test.json));
        if (test.error == nullptr)
            EXPECT_FALSE(error.has_value()) << test.json << " -> " << error.value_or(QString()).toStdString();
        else
            EXPECT_EQ(error.value_or(QStringLiteral("<valid>")).toStdString(), test.error) << test.json;
    }
}

TEST(CommandArguments, NestedRecordsReportTheFullFieldPath)
{
    const ArgumentSchema schema{ArgumentSpec::record(
        QStringLiteral("texts"),
        {ArgumentSpec::record(QStringLiteral("tray"), {ArgumentSpec::text(QStringLiteral("agentsLoading"))})})};
    EXPECT_EQ(validateArguments(QStringLiteral("set_menu_texts"), schema, parse(R"({"texts": {"tray": {}}})"))
                  .value_or(QString())
                  .toStdString(),
              "invalid argument `texts` of command `set_menu_texts`: missing field `tray.agentsLoading`");
}
