/*
 * Checks the fonts that the windows use and the settings made around application start. uiFont
 * turns a size and a weight into a font measured in pixels, and fittedLineFont narrows such a font
 * for one text and width. Widths are measured with QFontMetrics at run time and not compared with
 * fixed numbers, so the checks do not depend on which font is installed. The style and font tests
 * rely on a QApplication that is already set up, while the platform test works through environment
 * variables and puts them back after each case.
 */
#include "platform/application.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace tintora {
namespace {

TEST(Fonts, SizesAreInPixelsAndBoldIsHonoured)
{
    struct Case {
        FontSize size;
        bool bold;
        int pixels;
    };
    const std::array<Case, 4> cases{{
        {FontSize::Small, false, 11},
        {FontSize::Small, true, 11},
        {FontSize::Medium, true, 13},
        {FontSize::Large, false, 16},
    }};
    for (const Case& c : cases) {
        const QFont font = uiFont(c.size, c.bold);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.bold);
    }
}

TEST(Fonts, ALineTooWideIsCondensedUntilItFitsAndOthersAreLeftAlone)
{
    for (const QFont& font : {uiFont(), uiFont(FontSize::Medium, true)}) {
        for (const QString& text : {QStringLiteral("Col. 03"), QStringLiteral("O L D   C O L O R")}) {
            const int natural = QFontMetrics(font).horizontalAdvance(text);
            // Runs from three quarters of the natural width to two pixels beyond it. For a text
            // 100 pixels wide that is 75 to 102: from 75 to 99 it must be condensed, from 100 on
            // the font must come back equal.
            for (int width = natural * 3 / 4; width <= natural + 2; ++width) {
                SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
                const QFont fitted = fittedLineFont(font, text, width);
                // Fitting may squeeze the letters sideways but not make them smaller, so lines
                // keep their height.
                EXPECT_EQ(fitted.pixelSize(), font.pixelSize());
                if (width >= natural) {
                    EXPECT_EQ(fitted, font);
                } else {
                    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(text), width);
                }
            }
        }
    }
}

TEST(Fonts, LiberationSansWhenInstalled)
{
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    EXPECT_EQ(uiFont().family(), QStringLiteral("Liberation Sans"));
}

TEST(Application, UsesFusionAndTheSmallFont)
{
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
}

// Sets or clears an environment variable for one scope.
class EnvironmentValue {
public:
    // Keeps the name as a pointer, so it must outlive the object; the callers pass string
    // literals. The old value is copied before the new one is set, because setenv may invalidate
    // what getenv returned.
    EnvironmentValue(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        set(value);
    }
    ~EnvironmentValue() { set(m_old); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    void set(const std::optional<std::string>& value)
    {
        // No value means the variable is removed, which is not the same as setting it to an empty
        // string.
        if (value) {
            setenv(m_name, value->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Application, PrefersXWaylandOnlyWhenNothingWasChosen)
{
    struct Case {
        std::optional<std::string> wayland;
        std::optional<std::string> display;
        std::optional<std::string> chosen;
        std::optional<std::string> expected;
    };
    // "xcb" is chosen in the first row alone, where both displays are offered and nothing was
    // chosen. With one display missing the variable stays unset, and an explicit "wayland" is
    // kept.
    const std::array<Case, 4> cases{{
        {"wayland-0", ":0", std::nullopt, "xcb"},
        {"wayland-0", std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, ":0", std::nullopt, std::nullopt},
        {"wayland-0", ":0", "wayland", "wayland"},
    }};
    for (const Case& c : cases) {
        // Made inside the loop, so each case ends by restoring all three, including a
        // QT_QPA_PLATFORM that preparePlatform has set.
        const EnvironmentValue wayland("WAYLAND_DISPLAY", c.wayland);
        const EnvironmentValue display("DISPLAY", c.display);
        const EnvironmentValue platform("QT_QPA_PLATFORM", c.chosen);
        preparePlatform();
        const char* result = std::getenv("QT_QPA_PLATFORM");
        // getenv gives null for an unset variable, which must become nullopt and not be turned
        // into a string.
        EXPECT_EQ(result ? std::optional<std::string>(result) : std::nullopt, c.expected);
    }
}

}  // namespace
}  // namespace tintora
