#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace velmora {

// What a byte prints: its character, and whether the table prints it in
// italic. A character 0 prints nothing.
struct TableCharacter {
    char32_t character = 0;
    bool italic = false;
};

// The printer's character tables: four slots that ESC t selects from and
// ESC ( t fills (italic, PC437, PC850 or PC858), and the international set
// of ESC R, which swaps twelve of the ASCII code points.
class CharacterTables {
public:
    CharacterTables();

    TableCharacter character(std::uint8_t byte) const { return current_[byte]; }

    // ESC t n: slot 0 to 3 (or "0" to "3"); others change nothing.
    void select(std::uint8_t slot);
    // ESC ( t: the code page (d2 d3 as in the command) into a slot.
    void assign(std::uint8_t slot, std::uint8_t page, std::uint8_t variant);
    // ESC R n: USA 0 to Korea 13, Legal 64; others change nothing.
    void select_international(std::uint8_t set);
    void reset();

    // Every character any table prints, for the font to measure.
    static std::vector<char32_t> all_characters();

private:
    enum class CodePage : std::uint8_t { italic, pc437, pc850, pc858 };
    void update();

    std::array<CodePage, 4> slots_{};
    int selected_ = 1;
    int international_ = 0;
    std::array<TableCharacter, 256> current_{};
};

}  // namespace velmora
