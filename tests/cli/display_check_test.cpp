// The window started where there is no display: one line that says so and what works without
// one, exit 1, instead of Qt's abort.

#include "app/display_check.h"
#include "tintora_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tintora {
namespace {

using Variables = std::vector<std::pair<const char*, const char*>>;

// Checks the decision that a display is missing on made-up environments, then its effect on the
// real program. The first test hands displayMissing a set of variables and starts nothing; the
// later ones run the program with an environment from withPlatform. Each made-up environment
// starts empty, so the display of the machine running the tests cannot change a result.
QProcessEnvironment environmentOf(const Variables& variables)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : variables) {
        env.insert(QLatin1String(name), QLatin1String(value));
    }
    return env;
}

TEST(DisplayMissing, OnlyWhereQtWouldLookForAnXDisplayThatNothingNames)
{
    struct Case {
        const char* what;
        Variables variables;
        bool missing;
    };
    // An empty DISPLAY counts as none, and what follows the colon in xcb:nograb does not make it
    // another platform.
    const std::vector<Case> cases = {
        {"nothing set", {}, true},
        {"an empty DISPLAY", {{"DISPLAY", ""}}, true},
        {"xcb chosen", {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {"xcb chosen with an option", {{"QT_QPA_PLATFORM", "xcb:nograb"}}, true},
        {"an X display", {{"DISPLAY", ":0"}}, false},
        {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"xcb on an X display", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, false},
        {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"a VNC server", {{"QT_QPA_PLATFORM", "vnc"}}, false},
        {"Wayland chosen, which finds its own socket", {{"QT_QPA_PLATFORM", "wayland"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayMissing(environmentOf(c.variables)), c.missing) << c.what;
    }
}

// A null platform leaves the variable unset, which differs from setting it to an empty string.
QProcessEnvironment withPlatform(const char* platform)
{
    QProcessEnvironment env = test::displaylessEnvironment();
    // Removed first, so that with a null platform no value from the helper's environment remains.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (platform != nullptr) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
    }
    return env;
}

TEST(NoDisplay, TheWindowSaysItNeedsOneAndThatTheModesDoNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // tile.bmp is never created, yet the only complaint expected is the one about the display.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("tile.bmp")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const test::ProcessRun run = test::runTintora(arguments, dir.path(), withPlatform(nullptr));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QString());
        // The whole of standard error is compared, so an extra message from Qt would fail here.
        EXPECT_EQ(run.err, noDisplayText() + QLatin1Char('\n'));
    }
    // The comparison above holds for any wording, so the text itself is checked for what the user
    // needs to know.
    EXPECT_TRUE(noDisplayText().contains(QLatin1String("needs a display")));
    for (const char* mode : {"recolor", "census", "recipe"}) {
        EXPECT_TRUE(noDisplayText().contains(QLatin1String(mode))) << mode;
    }
    EXPECT_TRUE(test::entriesOf(dir.path()).isEmpty());
}

TEST(NoDisplay, AChosenPlatformThatNeedsNoneStillOpensTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after the folder it runs in, so it is destroyed before that folder is removed.
    QProcess process;
    test::startTintora(process, {}, dir.path(), withPlatform("offscreen"));
    // The window runs until it is closed; a refusal would end the process at once.
    EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
    process.kill();
    // Waits for the killed process to be gone before the folder is cleaned up.
    process.waitForFinished();
}

}  // namespace
}  // namespace tintora
