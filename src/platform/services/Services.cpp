/*
 * Maps each service interface, by type, to the back end installed for it. Find answers from that
 * map alone, InstallMissing fills a single gap with a recording null back end and logs an error,
 * and InstallNullBackEnds replaces the whole set. Back ends are held as void pointers, so each
 * must be converted to its interface before it is stored.
 */
#include "platform/services/Services.h"

#include "platform/core/Log.h"
#include "platform/services/NullAdNetwork.h"
#include "platform/services/NullAnalyticsService.h"
#include "platform/services/NullAttributionService.h"
#include "platform/services/NullAudio.h"
#include "platform/services/NullDebugPanel.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/NullRemoteVariables.h"
#include "platform/services/NullSocialSdk.h"
#include "platform/services/NullStoreReview.h"
#include "platform/services/NullSystemShell.h"
#include "platform/services/NullTavrinAnalytics.h"
#include "platform/services/NullTavrinGDPR.h"

#include <functional>
#include <unordered_map>

namespace clawline {

namespace {

using MakeNull = std::function<std::shared_ptr<void>()>;

// Builds one row: the interface's type and a function that makes a new null back end on each call.
// The assertion stops compilation when an interface is paired with another service's null class.
template <typename T, typename Null> std::pair<const std::type_index, MakeNull> Row() {
    static_assert(std::is_same_v<typename Null::Interface, T>);
    // Through shared_ptr<T> first: the stored pointer must be the interface's, which Get reads.
    return {typeid(T), [] { return std::shared_ptr<void>(std::shared_ptr<T>(new Null())); }};
}

/// Every outside service and its recording null back end. A new service is one more row here
/// and one more line in the program's wiring.
const std::unordered_map<std::type_index, MakeNull>& NullBackEnds() {
    static const std::unordered_map<std::type_index, MakeNull> rows{
        Row<AdNetwork, NullAdNetwork>(),
        Row<AnalyticsService, NullAnalyticsService>(),
        Row<AttributionService, NullAttributionService>(),
        Row<Audio, NullAudio>(),
        Row<DebugPanel, NullDebugPanel>(),
        Row<Haptics, NullHaptics>(),
        Row<RemoteVariables, NullRemoteVariables>(),
        Row<SocialSdk, NullSocialSdk>(),
        Row<StoreReview, NullStoreReview>(),
        Row<SystemShell, NullSystemShell>(),
        Row<TavrinAnalytics, NullTavrinAnalytics>(),
        Row<TavrinGDPR, NullTavrinGDPR>(),
    };
    return rows;
}

// The map is built on first use, so it is ready even if another static's constructor asks for a
// service.
std::unordered_map<std::type_index, std::shared_ptr<void>>& Installed() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> installed;
    return installed;
}

} // namespace

// Null means nothing is installed. The pointer carries no ownership: replacing the entry or
// calling Reset drops the map's hold on the object.
void* Services::Find(std::type_index type) {
    auto it = Installed().find(type);
    return it == Installed().end() ? nullptr : it->second.get();
}

void Services::Put(std::type_index type, std::shared_ptr<void> backEnd) {
    Installed()[type] = std::move(backEnd);
}

// Once the null back end is in the map, Find succeeds for this type, so the error is not repeated
// until the entry is gone again.
void* Services::InstallMissing(std::type_index type, std::string_view name) {
    Log::Errorf("[Services] No back end was installed for the {} service; its calls are dropped",
                name);
    auto row = NullBackEnds().find(type);
    CLAW_ASSERT(row != NullBackEnds().end(), "every service has a row in the null back ends");
    std::shared_ptr<void> null = row->second();
    // Read before the move below empties the shared pointer; the map then keeps the object alive
    // for the caller.
    void* raw = null.get();
    Put(type, std::move(null));
    return raw;
}

void Services::InstallNullBackEnds() {
    // Clearing first also removes installed back ends whose type has no row, so only new null ones
    // remain.
    Reset();
    for (const auto& [type, make] : NullBackEnds())
        Put(type, make());
}

void Services::Reset() {
    // Swap out first: a back end's destructor may ask for another service.
    std::unordered_map<std::type_index, std::shared_ptr<void>> old;
    // The old back ends are destroyed at the closing brace, when Installed is already empty. A
    // destructor that calls Find gets null, and one that causes an install writes to the live map,
    // not to the one being torn down.
    old.swap(Installed());
}

} // namespace clawline
