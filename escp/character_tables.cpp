/*
 * Keeps a ready-made table of 256 entries that tells what each byte prints, so a lookup is a plain
 * array access. The table is derived from three pieces of state: the code pages in the four slots,
 * the selected slot and the international set. Each setter checks its argument, changes its piece
 * of state and calls update, which rebuilds the whole table; a rejected argument leaves everything
 * as it was.
 */
#include "escp/character_tables.h"

#include "common/cp437.h"

#include <algorithm>

namespace velmora {

namespace {

// The code points an international set swaps, in this order.
constexpr std::array<std::uint8_t, 12> swapped = {0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D,
                                                  0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E};

// clang-format off
constexpr std::array<std::array<char32_t, 12>, 15> international_sets = {{
    {U'#', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},       // USA
    {U'#', U'$', U'à', U'°', U'ç', U'§', U'^', U'`', U'é', U'ù', U'è', U'¨'},        // France
    {U'#', U'$', U'§', U'Ä', U'Ö', U'Ü', U'^', U'`', U'ä', U'ö', U'ü', U'ß'},        // Germany
    {U'£', U'$', U'@', U'[', U'\\', U']', U'^', U'`', U'{', U'|', U'}', U'~'},       // UK
    {U'#', U'$', U'@', U'Æ', U'Ø', U'Å', U'^', U'`', U'æ', U'ø', U'å', U'~'},        // Denmark I
    {U'#', U'¤', U'É', U'Ä', U'Ö', U'Å', U'Ü', U'é', U'ä', U'ö', U'å', U'ü'},        // Sweden
    {U'#', U'$', U'@', U'°', U'\\', U'é', U'^', U'ù', U'à', U'ò', U'è', U'ì'},       // Italy
    {U'₧', U'$', U'@', U'¡', U'Ñ', U'¿', U'^', U'`', U'¨', U'ñ', U'}', U'~'},        // Spain I
    {U'#', U'$', U'@', U'[', U'¥', U']', U'^', U'`', U'{', U'|', U'}', U'~'},        // Japan
    {U'#', U'¤', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},        // Norway
    {U'#', U'$', U'É', U'Æ', U'Ø', U'Å', U'Ü', U'é', U'æ', U'ø', U'å', U'ü'},        // Denmark II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'`', U'í', U'ñ', U'ó', U'ú'},        // Spain II
    {U'#', U'$', U'á', U'¡', U'Ñ', U'¿', U'é', U'ü', U'í', U'ñ', U'ó', U'ú'},        // Latin America
    {U'#', U'$', U'@', U'[', U'₩', U']', U'^', U'`', U'{', U'|', U'}', U'~'},        // Korea
    {U'#', U'$', U'§', U'°', U'\'', U'"', U'¶', U'`', U'©', U'®', U'†', U'™'},       // Legal
}};

// PC850, 0x80 to 0xFF; PC858 is the same with the euro sign at 0xD5.
constexpr std::array<char32_t, 128> pc850_upper = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00F8', U'\u00A3', U'\u00D8', U'\u00D7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u00AE', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u00C1', U'\u00C2', U'\u00C0',
    U'\u00A9', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u00A2', U'\u00A5', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u00E3', U'\u00C3',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u00A4',
    U'\u00F0', U'\u00D0', U'\u00CA', U'\u00CB', U'\u00C8', U'\u0131', U'\u00CD', U'\u00CE',
    U'\u00CF', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u00A6', U'\u00CC', U'\u2580',
    U'\u00D3', U'\u00DF', U'\u00D4', U'\u00D2', U'\u00F5', U'\u00D5', U'\u00B5', U'\u00FE',
    U'\u00DE', U'\u00DA', U'\u00DB', U'\u00D9', U'\u00FD', U'\u00DD', U'\u00AF', U'\u00B4',
    U'\u00AD', U'\u00B1', U'\u2017', U'\u00BE', U'\u00B6', U'\u00A7', U'\u00F7', U'\u00B8',
    U'\u00B0', U'\u00A8', U'\u00B7', U'\u00B9', U'\u00B3', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on
constexpr std::uint8_t euro_position = 0xD5;

// Turns the command's number into a row of international_sets: 0 to 13 are rows already, 64 is row
// 14, the last one, and -1 marks a number with no row.
int international_index(std::uint8_t set) {
    if (set <= 13) return set;
    return set == 64 ? 14 : -1;
}

}  // namespace

CharacterTables::CharacterTables() { reset(); }

// After a reset slot 0 holds the italic table and the other three PC437, with slot 1 selected. The
// update comes last because it reads all three values.
void CharacterTables::reset() {
    slots_ = {CodePage::italic, CodePage::pc437, CodePage::pc437, CodePage::pc437};
    selected_ = 1;
    international_ = 0;
    update();
}

void CharacterTables::select(std::uint8_t slot) {
    // Takes a digit character as well as a plain number: '2' is 50 and becomes 2. One check then
    // covers both forms, as 4 to 47 stay above 3 and '4' and beyond end up there too.
    if (slot >= '0') slot -= '0';
    if (slot > 3) return;
    selected_ = slot;
    update();
}

// Filling a slot does not select it: the printed characters change only if the slot is the
// selected one. A page and variant pair that is not listed leaves the slot with its former code
// page.
void CharacterTables::assign(std::uint8_t slot, std::uint8_t page, std::uint8_t variant) {
    if (slot >= '0') slot -= '0';
    if (slot > 3) return;
    const struct {
        std::uint8_t page, variant;
        CodePage code_page;
    } known[] = {{0, 0, CodePage::italic},
                 {1, 0, CodePage::pc437},
                 {3, 0, CodePage::pc850},
                 {29, 16, CodePage::pc858}};
    // Both numbers must match, so page 29 with variant 0 finds nothing. The pairs differ from one
    // another, so at most one entry applies.
    for (const auto& entry : known) {
        if (entry.page == page && entry.variant == variant) {
            slots_[slot] = entry.code_page;
            update();
        }
    }
}

void CharacterTables::select_international(std::uint8_t set) {
    const int index = international_index(set);
    if (index < 0) return;
    international_ = index;
    update();
}

// The order of the steps matters: PC437 fills all entries and clears old italic flags, the
// international set then changes the lower half, and the code page settles the upper half last.
void CharacterTables::update() {
    const CodePage page = slots_[selected_];
    for (int byte = 0; byte < 256; ++byte) {
        current_[byte] = {cp437_to_unicode(static_cast<std::uint8_t>(byte)), false};
    }
    // The swapped codes all lie below 0x80, so the international set holds for each code page.
    // With set 8, byte 0x5C takes the fifth entry of its row and prints a yen sign.
    for (std::size_t i = 0; i < swapped.size(); ++i) {
        current_[swapped[i]].character = international_sets[international_][i];
    }
    // Copying after the swap carries the international characters into the italic half: with set
    // 1, byte 0x40 prints à upright and 0xC0 prints it in italic.
    if (page == CodePage::italic) {
        // The upper half is the lower one in italic; 0x80 to 0x9F are control codes.
        for (int byte = 0x80; byte < 0x100; ++byte) {
            current_[byte] = {byte < 0xA0 ? 0 : current_[byte - 0x80].character, true};
        }
    } else if (page != CodePage::pc437) {
        // PC850 and PC858 replace only the characters from 0x80 up; the flags stay upright from
        // the first loop.
        for (int byte = 0x80; byte < 0x100; ++byte)
            current_[byte].character = pc850_upper[byte - 0x80];
        // This must follow the copy, which has just put the dotless i, entry 0x55 of pc850_upper,
        // at this position.
        if (page == CodePage::pc858) current_[euro_position].character = U'€';
    }
}

// Gathers from the same sources update draws on, so a character added to a table there has to be
// added here as well. The italic table needs no entries of its own, because it repeats characters
// of the lower half.
std::vector<char32_t> CharacterTables::all_characters() {
    std::vector<char32_t> characters;
    for (int byte = 0; byte < 256; ++byte) {
        characters.push_back(cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    }
    for (const auto& set : international_sets)
        characters.insert(characters.end(), set.begin(), set.end());
    characters.insert(characters.end(), pc850_upper.begin(), pc850_upper.end());
    characters.push_back(U'€');
    // std::unique drops only neighbouring duplicates, so the sort has to come first; the result is
    // in ascending order.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

}  // namespace velmora
