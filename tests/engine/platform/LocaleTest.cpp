// The player's locales come from the platform (SDL), and the decimal separator
// from the most preferred one, whether or not the machine has that locale
// installed.
#include <SDL_hints.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Locale.h"
#include "tests/support/ScopedEnv.h"

namespace engine {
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
    void TearDown() override { SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES); }
    ScopedEnv env;
};

TEST(DecimalSeparator, ByLanguageAndTheCountriesThatDiffer) {
    struct Case {
        LocaleName locale;
        char separator;
    };
    const Case cases[] = {
        {{"en", "US"}, '.'}, {{"en", "GB"}, '.'}, {{"en", ""}, '.'},   {{"ja", "JP"}, '.'},
        {{"de", "DE"}, ','}, {{"de", ""}, ','},   {{"fr", "CA"}, ','}, {{"pt", "BR"}, ','},
        {{"ru", "RU"}, ','}, {{"de", "CH"}, '.'}, {{"es", "ES"}, ','}, {{"es", "MX"}, '.'},
        {{"en", "ZA"}, ','}, {{"", ""}, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.language + "_" + c.locale.country);
        EXPECT_EQ(engine::DecimalSeparator(c.locale), c.separator);
    }
}

TEST_F(PlatformLocales, ComeFromLangThenLanguage) {
    env.Set("LANG", "de_CH.UTF-8").Set("LANGUAGE", "fr_FR:en");
    EXPECT_EQ(engine::PreferredLocales(),
              (std::vector<LocaleName>{{"de", "CH"}, {"fr", "FR"}, {"en", ""}}));
    EXPECT_EQ(engine::PreferredDecimalSeparator(), '.') << "Swiss German writes a dot";

    env.Set("LANG", "de_DE.UTF-8").Set("LANGUAGE", std::nullopt);
    EXPECT_EQ(engine::PreferredDecimalSeparator(), ',');

    env.Set("LANG", "C.UTF-8");
    EXPECT_EQ(engine::PreferredLocales(), std::vector<LocaleName>{}) << "C names no language";
    EXPECT_EQ(engine::PreferredDecimalSeparator(), '.');
}

TEST_F(PlatformLocales, SdlsHintOverridesTheSystem) {
    env.Set("LANG", "en_US.UTF-8").Set("LANGUAGE", std::nullopt);
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "pt_BR,en"));
    EXPECT_EQ(engine::PreferredLocales(), (std::vector<LocaleName>{{"pt", "BR"}, {"en", ""}}));
    EXPECT_EQ(engine::PreferredDecimalSeparator(), ',');
}

}  // namespace
