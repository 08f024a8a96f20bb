// Writes a "CardStat.Dat" from a plain description, one card a line, fields split by '|':
//   name|type|cost1|cost2|cost3|digit1 amount1|digit2 amount2|digit3 amount3|flags
// Records are written sorted by their case-folded names, as the look-up expects.
#include "base/AsciiCase.h"
#include "cardstat/CardStatRecord.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    // An empty field between two '|' is kept, but nothing is added for an empty text after the
    // last '|': "a||b|" gives "a", "" and "b".
    while (std::getline(stream, field, '|'))
        fields.push_back(field);
    return fields;
}

// "2:3" gives the digit '2' and the amount "3"; an empty text gives no production.
void production(const std::string& text, char& digit, std::string& amount) {
    // An amount that is missing is stored as one space, not as an empty string; "2" and "2:" both
    // give the digit '2' with this space.
    const std::string none(1, ' ');
    digit = text.empty() ? '0' : text[0];
    amount = text.size() > 2 ? text.substr(2) : none;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zorvel_make_cardstat cards.txt CardStat.Dat\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<zorvel::CardStatRecord> records;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto fields = split(line);
        // Fields past the ninth are ignored. A line ending in '|' with no flags after it counts
        // only eight and stops the run before the output is opened.
        if (fields.size() < 9) {
            std::cerr << "too few fields: " << line << '\n';
            return 1;
        }
        zorvel::CardStatRecord record;
        record.CardName = fields[0];
        record.CardType = fields[1].empty() ? ' ' : fields[1][0];
        record.Cost1 = fields[2];
        record.Cost2 = fields[3];
        record.Cost3 = fields[4];
        production(fields[5], record.ProdDigit1, record.ProdAmount1);
        production(fields[6], record.ProdDigit2, record.ProdAmount2);
        production(fields[7], record.ProdDigit3, record.ProdAmount3);
        // Base 0 lets the prefix choose the number system: "16" and "0x10" both give 16, while
        // "010" is octal and gives 8. Text with no number gives 0.
        record.Flags = static_cast<std::uint32_t>(std::strtoul(fields[8].c_str(), nullptr, 0));
        records.push_back(record);
    }
    // Stable, so cards whose names differ only in case keep the order of the description.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return zorvel::caselessLess(a.CardName, b.CardName);
    });
    std::ofstream out(argv[2], std::ios::binary);
    for (const auto& record : records) {
        const auto bytes = record.encode();
        out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return out ? 0 : 1;
}
