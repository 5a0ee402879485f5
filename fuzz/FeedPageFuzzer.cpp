// The backend's feed lists and pages of feed cards.

#include "backend/records/FeedResponse.h"
#include "backend/records/LoadFeedCardsPageResponse.h"
#include "fuzz/FuzzSupport.h"

// Reads the same bytes first as a list of feeds and then as a page of cards, so input refused by
// one still exercises the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    fuzz::ReadAndWriteBack<std::vector<std::shared_ptr<FeedResponse>>>(fuzz::AppSerializer(), text);
    fuzz::ReadAndWriteBack<LoadFeedCardsPageResponse>(fuzz::AppSerializer(), text);
    return 0;
}
