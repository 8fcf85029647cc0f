// The currency setting: the option wins over the environment, DM without
// either, and every other value is refused with a German message.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "receipt/currency.h"

namespace velmora {
namespace {

struct SettingCase {
    const char* name;
    std::optional<std::string> option;
    const char* environment;  // VELMORA_CURRENCY, nullptr when not set
    Currency currency;
};

Currency chosen(const std::optional<std::string>& option, const char* environment) {
    return currency_from_environment(option, [environment](const char* name) -> const char* {
        return std::string(name) == "VELMORA_CURRENCY" ? environment : nullptr;
    });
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
        {"USD", nullptr, "unbekannte Währung \"USD\" in --currency: erlaubt sind EUR und DM"},
        {"eur", "EUR", "unbekannte Währung \"eur\" in --currency: erlaubt sind EUR und DM"},
        {"", nullptr, "unbekannte Währung \"\" in --currency: erlaubt sind EUR und DM"},
        {"EUR ", nullptr, "unbekannte Währung \"EUR \" in --currency: erlaubt sind EUR und DM"},
        {std::nullopt, "Euro",
         "unbekannte Währung \"Euro\" in VELMORA_CURRENCY: erlaubt sind EUR und DM"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            chosen(c.option, c.environment);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace velmora
