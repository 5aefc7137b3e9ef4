#pragma once
// A board file: what a simulated board's firmware holds, as plain text, one
// "key = value" per line, '#' starting a comment. Item writes go back into the file, on
// the item's own line, so that whoever set up the board can see what the firmware got.
//
//   feature_enable, group_count, group_map, phase_mode
//                      the items 0x1103001D, 0x1103001E, 0x1103001F, 0x1103001C
//                      (decimal or 0x hex); an absent key means a missing item
//   rbec               eight raw temperature results for groups 0-7 (0-255; bit 7 is the
//                      sign over a 7-bit magnitude); all 0 when absent
//   unreadable         item identifiers whose reads fail
//   rbec_fail          groups whose temperature requests fail
//   device, library    "absent" or "present" (the default); the device also "denied"
//   drift              1: readings wander a degree or two from the second read on
//   saving_group_map   the group map reported while phase_mode is anything but 1

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace boardsim {

// How a hex value was written, so that a saved value reads the same way.
struct HexNotation {
    bool used = false;
    std::string prefix = "0x";
    std::size_t digits = 0;
    bool lowercase = false;
};

constexpr std::uint32_t kPhaseModeItem = 0x1103001C;
constexpr std::uint32_t kFeatureEnableItem = 0x1103001D;
constexpr std::uint32_t kGroupCountItem = 0x1103001E;
constexpr std::uint32_t kGroupMapItem = 0x1103001F;

struct Board {
    std::map<std::uint32_t, std::uint32_t> items; // the items present, with their values
    std::set<std::uint32_t> unreadable;
    std::array<std::uint32_t, 8> rbec{};
    std::set<int> rbecFail;
    bool libraryPresent = true;
    bool devicePresent = true;
    bool deviceDenied = false; // present, but opening it fails with "access denied"
    bool drift = false;
    std::optional<std::uint32_t> savingGroupMap;
};

class BoardFile {
public:
    // Parses a board. On failure returns false with error set to one line naming the
    // file and the line, and the board left empty. An empty path means a board that
    // lives in memory only.
    bool Parse(const std::string& text, const std::string& path, std::string& error);

    // Reads and parses the file at path.
    bool Load(const std::string& path, std::string& error);

    const Board& GetBoard() const { return m_board; }
    const std::string& GetPath() const { return m_path; }

    // The file's text as it stands, with every saved item in it.
    std::string GetText() const;

    // Sets a present item and writes the file with the value on the item's line, in the
    // notation the line had. False when the item is absent or the file cannot be written.
    bool SaveItem(std::uint32_t id, std::uint32_t value);

private:
    struct ValuePlace {
        std::size_t line = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        HexNotation hex;
    };

    bool ParseLine(std::size_t index, std::set<std::string>& seen, std::string& message);

    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_endsWithNewline = false;
    Board m_board;
    std::map<std::uint32_t, ValuePlace> m_places;
};

} // namespace boardsim
