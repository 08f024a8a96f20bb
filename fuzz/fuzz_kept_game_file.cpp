// Any bytes as a kept game: nothing, or a game whose every row says its count, which a
// program started on it can play on.
#include "deck/DeckRows.h"
#include "deck/KeptGameFile.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto game = decodeGame(text);
    if (!game)
        return 0;
    for (const RowList* list : {&game->FullDeck, &game->DeckList, &game->AuditList})
        for (int row = 0; row < list->count(); ++row)
            if (list->text(row) != rowText(list->entry(row).CardName, list->entry(row).Count))
                std::abort();
    // What is written reads back as the same game.
    const std::string again = encodeGame(*game);
    const auto second = decodeGame(again);
    if (!second || encodeGame(*second) != again)
        std::abort();
    if (game->DeckList.count() > 0) {
        game->DeckList.setSelected(0);
        game->drawSelected();
    }
    return 0;
}
