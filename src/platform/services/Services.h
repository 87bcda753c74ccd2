#pragma once

#include "platform/core/Assert.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace clawline {

/// The one wiring point for outside services. The program installs its desktop back ends once at
/// start-up (app/); tests start from the recording null back ends. Each service is an interface
/// with a SERVICE_NAME; a service asked for before anyone installed it is logged as an error
/// naming it and answered by its null back end, so a missing wire is loud but never a crash.
class Services final {
public:
    /// The installed back end of the service T.
    template <typename T> static T& Get() {
        void* found = Find(typeid(T));
        if (!found) found = InstallMissing(typeid(T), T::SERVICE_NAME);
        return *static_cast<T*>(found);
    }
    /// Replaces the back end of the service T; T is always named, never deduced, so a back end
    /// cannot be filed under its own class by mistake.
    template <typename T> static void Install(std::type_identity_t<std::unique_ptr<T>> backEnd) {
        CLAW_ASSERT(backEnd, "install a back end, not nothing");
        Put(typeid(T), std::shared_ptr<T>(std::move(backEnd)));
    }
    /// The recording null back end installed for its service (tests read what the game asked).
    template <typename Null> static Null& Recorder() {
        auto* null = dynamic_cast<Null*>(&Get<typename Null::Interface>());
        CLAW_ASSERT(null, "another back end than the null one is installed for this service");
        return *null;
    }

    /// A fresh recording null back end for every service: what each test starts from.
    static void InstallNullBackEnds();
    /// Drops every installed back end.
    static void Reset();

private:
    static void* Find(std::type_index type);
    static void Put(std::type_index type, std::shared_ptr<void> backEnd);
    static void* InstallMissing(std::type_index type, std::string_view name);
};

} // namespace clawline
