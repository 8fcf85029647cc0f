// The currency setting: the option wins over the environment, DM without
// either, and every other value is refused with a German message.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/program_main.h"
#include "receipt/currency.h"
#include "tests/support/configured.h"

namespace velmora {
namespace {

struct SettingCase {
    const char* name;
    std::optional<std::string> option;
    const char* environment;  // VELMORA_CURRENCY, nullptr when not set
    Currency currency;
};

Currency chosen(const std::optional<std::string>& option, const char* environment) {
    const std::array keys{currency_key};
    test::Values variables;
    if (environment) variables["VELMORA_CURRENCY"] = environment;
    test::Values options;
    if (option) options["currency"] = *option;
    return currency_from(test::configured(keys, variables, options));
}

TEST(CurrencySetting, TheOptionWinsOverTheEnvironmentAndDmIsTheDefault) {
    const SettingCase cases[] = {
        {"neither", std::nullopt, nullptr, currencies::dm},
        {"empty variable", std::nullopt, "", currencies::dm},
        {"option EUR", "EUR", nullptr, currencies::euro},
        {"option DM", "DM", nullptr, currencies::dm},
        {"variable EUR", std::nullopt, "EUR", currencies::euro},
        {"variable DM", std::nullopt, "DM", currencies::dm},
        {"option DM over variable EUR", "DM", "EUR", currencies::dm},
        {"option EUR over variable DM", "EUR", "DM", currencies::euro},
        {"option EUR over a bad variable", "EUR", "USD", currencies::euro},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chosen(c.option, c.environment), c.currency);
    }
}

struct RefusedCase {
    std::optional<std::string> option;
    const char* environment;
    std::string message;
};

TEST(CurrencySetting, AnyOtherValueIsRefusedNamingWhereItCameFrom) {
    const RefusedCase cases[] = {
        {"USD", nullptr, "--currency \"USD\": unbekannte Währung, erlaubt sind EUR und DM"},
        {"eur", "EUR", "--currency \"eur\": unbekannte Währung, erlaubt sind EUR und DM"},
        {"", nullptr, "--currency \"\": unbekannte Währung, erlaubt sind EUR und DM"},
        {"EUR ", nullptr, "--currency \"EUR \": unbekannte Währung, erlaubt sind EUR und DM"},
        {std::nullopt, "Euro",
         "VELMORA_CURRENCY=\"Euro\": unbekannte Währung, erlaubt sind EUR und DM"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            chosen(c.option, c.environment);
            ADD_FAILURE() << "taken";
        } catch (const CommandLineError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace velmora
