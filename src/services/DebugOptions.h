#pragma once

#include "platform/core/Result.h"
#include "platform/scene/ConcurrentEvent.h"

#include <memory>
#include <string>
#include <string_view>

namespace clawline {

/// What the standard property-changed notification carries.
struct PropertyChangedEventArgs {
    std::string PropertyName;
};

/// The game's options in the debug panel, under "Debug": the mediation debugger, the consent
/// dialog and saving the log console to a file and the clipboard. One container is made after
/// the first scene has loaded and registered with the panel.
class DebugOptions final {
public:
    /// The panel's own change notification.
    ConcurrentEvent<DebugOptions&, const std::string&> PropertyChanged;
    /// The standard property-changed notification, raised together with PropertyChanged.
    ConcurrentEvent<DebugOptions&, const PropertyChangedEventArgs&> StandardPropertyChanged;

    static constexpr std::string_view CATEGORY = "Debug";
    /// The log file under the persistent storage folder.
    static constexpr std::string_view LOG_FOLDER = "/Logs/";
    static constexpr std::string_view LOG_FILE = "/Logs/debug.txt";

    /// The container; null before start-up.
    static DebugOptions* Current() { return _current.get(); }
    /// Makes the container and registers it with the debug panel.
    static void OnStartup();
    /// Forgets the container, as a new process would.
    static void ResetForTesting() { _current.reset(); }

    void ShowMaxDebugger();
    void ShowGDPR();
    /// Writes the console to LOG_FILE and puts the file's text on the clipboard. A file error
    /// ends it with that error, logged, and nothing copied.
    Status SaveLogs();
    void OnPropertyChanged(const std::string& propertyName);

private:
    /// For the developers' own builds; the panel offers only the public options.
    void Add1000Currency();

    static inline std::unique_ptr<DebugOptions> _current;
};

} // namespace clawline
