// The player's locales come from the platform (SDL), and the decimal separator
// from the most preferred one, whether or not the machine has that locale
// installed.
#include <SDL_hints.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/Locale.h"
#include "tests/support/ScopedEnv.h"

namespace engine {
// Looks up decimal separators for given locales, then checks which locales the platform reports
// from environment variables and from SDL's hint. The lookup tests pass a locale in and need no
// fixture, while the platform tests set their source first and then ask the engine. PrintTo stands
// in namespace engine because gtest finds it through its argument's namespace; it makes a failed
// comparison show names such as de_CH.
void PrintTo(const LocaleName& l, std::ostream* out) {
    *out << l.language << "_" << l.country;
}
}  // namespace engine

namespace {

using engine::LocaleName;
using testing_support::ScopedEnv;

// SDL's hint overrides the system; cleared so the environment speaks.
class PlatformLocales : public ::testing::Test {
  protected:
    void SetUp() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }
    // The hint belongs to the whole process and would otherwise outlast the test that set it.
    void TearDown() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }
    ScopedEnv env;
};

struct SeparatorCase {
    LocaleName locale;
    char separator;
};

void ExpectSeparators(std::initializer_list<SeparatorCase> cases) {
    for (const SeparatorCase& c : cases) {
        // Rows share one EXPECT line, so the trace names the locale that failed.
        SCOPED_TRACE(c.locale.language + "_" + c.locale.country);
        EXPECT_EQ(engine::DecimalSeparator(c.locale), c.separator);
    }
}

TEST(DecimalSeparator, MostCountriesWriteAsTheirLanguageDoes) {
    ExpectSeparators({{{"en", "US"}, '.'},
                      {{"en", "GB"}, '.'},
                      {{"ja", "JP"}, '.'},
                      {{"de", "DE"}, ','},
                      {{"de", "AT"}, ','},
                      {{"fr", "CA"}, ','},
                      {{"pt", "BR"}, ','},
                      {{"ru", "RU"}, ','},
                      {{"es", "ES"}, ','}});
}

TEST(DecimalSeparator, SomeCountriesWriteOtherwiseThanTheirLanguage) {
    // Swiss German and Mexican Spanish write a dot, South African English a comma.
    ExpectSeparators({{{"de", "CH"}, '.'}, {{"es", "MX"}, '.'}, {{"en", "ZA"}, ','}});
}

TEST(DecimalSeparator, ALanguageAloneOrNoneAtAll) {
    // Without a country the language decides; an empty or unknown language falls back to a dot.
    ExpectSeparators({{{"de", ""}, ','}, {{"en", ""}, '.'}, {{"", ""}, '.'}, {{"xx", "YY"}, '.'}});
}

TEST_F(PlatformLocales, ComeFromLangThenLanguage) {
    // LANG's locale comes first, its encoding suffix dropped, then the colon-separated LANGUAGE
    // list in order.
    env.Set("LANG", "de_CH.UTF-8").Set("LANGUAGE", "fr_FR:en");
    EXPECT_EQ(engine::PreferredLocales(),
              (std::vector<LocaleName>{{"de", "CH"}, {"fr", "FR"}, {"en", ""}}));
    EXPECT_EQ(engine::PreferredDecimalSeparator(), '.') << "Swiss German writes a dot";

    env.Set("LANG", "de_DE.UTF-8").Set("LANGUAGE", std::nullopt);
    EXPECT_EQ(engine::PreferredDecimalSeparator(), ',');

    // An empty list of locales still has to give a separator, the dot.
    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(engine::PreferredLocales(), std::vector<LocaleName>{}) << "C names no language";
    EXPECT_EQ(engine::PreferredDecimalSeparator(), '.');
}

TEST_F(PlatformLocales, SdlsHintOverridesTheSystem) {
    env.Set("LANG", "en_US.UTF-8").Set("LANGUAGE", std::nullopt);
    // The environment's en_US would give a dot, so the comma below shows that the hint won.
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "pt_BR,en"));
    EXPECT_EQ(engine::PreferredLocales(), (std::vector<LocaleName>{{"pt", "BR"}, {"en", ""}}));
    EXPECT_EQ(engine::PreferredDecimalSeparator(), ',');
}

}  // namespace
