#include "shell/TrayState.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Stands in for a tray menu entry; a text change to "fail" throws, as a failing holder would.
class FakeLine : public QObject {
public:
    void setText(const QString& text)
    {
        if (text == QLatin1String("fail"))
            throw std::runtime_error("text change failed");
        this->text = text;
    }
    QString text;
};

using FakeTrayState = norva::BasicTrayState<FakeLine>;

struct Lines {
    std::unique_ptr<FakeLine> emails = std::make_unique<FakeLine>();
    std::unique_ptr<FakeLine> drafts = std::make_unique<FakeLine>();
    std::unique_ptr<FakeLine> agents = std::make_unique<FakeLine>();

    FakeTrayState::Handles handles() const { return {emails.get(), drafts.get(), agents.get()}; }
    QStringList texts() const { return {emails->text, drafts->text, agents->text}; }
};

}  // namespace

TEST(TrayState, CounterUpdateWritesTheThreeLinesInOrder)
{
    Lines lines;
    FakeTrayState state(lines.handles());
    EXPECT_TRUE(state.updateCounters(QStringLiteral("3 emails waiting"), QStringLiteral("No drafts ready"),
                                     QStringLiteral("2/7 agents active")));
    EXPECT_EQ(lines.texts(), (QStringList{QStringLiteral("3 emails waiting"), QStringLiteral("No drafts ready"),
                                          QStringLiteral("2/7 agents active")}));

    EXPECT_TRUE(state.updateCounters({}, {}, {}));
    EXPECT_EQ(lines.texts(), (QStringList{{}, {}, {}})) << "empty labels empty the lines";
}

TEST(TrayState, AfterRelabellingCountersGoToTheNewLinesOnly)
{
    Lines oldLines;
    Lines newLines;
    FakeTrayState state(oldLines.handles());
    EXPECT_TRUE(state.replaceHandles(newLines.handles()));
    state.updateCounters(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_EQ(newLines.texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(oldLines.texts(), (QStringList{{}, {}, {}}));
}

TEST(TrayState, ALineThatIsGoneIsSkipped)
{
    Lines lines;
    FakeTrayState state(lines.handles());
    lines.drafts.reset();
    EXPECT_TRUE(state.updateCounters(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_EQ(lines.emails->text, QStringLiteral("a"));
    EXPECT_EQ(lines.agents->text, QStringLiteral("c"));
}

TEST(TrayState, APoisonedLockLeavesHandlesAndTextsAlone)
{
    Lines oldLines;
    Lines newLines;
    FakeTrayState state(oldLines.handles());

    EXPECT_FALSE(state.updateCounters(QStringLiteral("1 emails waiting"), QStringLiteral("fail"), QStringLiteral("x")));
    EXPECT_TRUE(state.isPoisoned());
    EXPECT_EQ(oldLines.emails->text, QStringLiteral("1 emails waiting")) << "written before the failure";

    EXPECT_FALSE(state.replaceHandles(newLines.handles()));
    EXPECT_EQ(state.handles(), oldLines.handles());

    EXPECT_FALSE(state.updateCounters(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")));
    EXPECT_EQ(oldLines.texts(), (QStringList{QStringLiteral("1 emails waiting"), {}, {}}));
    EXPECT_EQ(newLines.texts(), (QStringList{{}, {}, {}}));
}
