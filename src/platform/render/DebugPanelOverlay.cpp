/*
 * Runs the debug panel as a Dear ImGui layer on the window's SDL and OpenGL context. Window events
 * reach ImGui through TakeEvent, and Draw builds and renders one ImGui frame from the panel's
 * current state, so nothing on screen is retained between frames except the small input buffers
 * and switches held here. While the panel awaits its code only the code field is drawn; otherwise
 * the option buttons and the console follow each other in one window. Button presses, code
 * attempts and the closing cross go straight back to the panel object, which has to outlive the
 * overlay.
 */
#include "platform/render/DebugPanelOverlay.h"

#include "platform/core/Log.h"
#include "platform/render/Window.h"
#include "platform/services/DesktopDebugPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

namespace clawline {

namespace {

// The checkboxes index _shown by position in this list, while the console rows index it by the
// enum's numeric value, so the two orders have to agree.
constexpr std::array<LogType, 5> TYPES{LogType::Log, LogType::Warning, LogType::Error,
                                       LogType::Exception, LogType::Assert};

ImVec4 ColourOf(LogType type) {
    switch (type) {
    case LogType::Log:
        return {0.85f, 0.87f, 0.92f, 1.0f};
    case LogType::Warning:
        return {1.0f, 0.80f, 0.30f, 1.0f};
    case LogType::Error:
    case LogType::Exception:
    case LogType::Assert:
        return {1.0f, 0.42f, 0.38f, 1.0f};
    }
    // Reached only by a value outside the enumerators above, which is drawn in white.
    return {1, 1, 1, 1};
}

bool IsPointerEvent(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_MOUSEWHEEL;
}

bool IsKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
           type == SDL_TEXTEDITING;
}

} // namespace

// The context has to exist before the IO, the style or either backend is touched. Sizes and font
// are both scaled by 1.5, so padding stays in proportion to the text.
DebugPanelOverlay::DebugPanelOverlay(Window& window, DesktopDebugPanel& panel) : _panel(panel) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the panel's is worth a file in the working folder.
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    io.FontGlobalScale = 1.5f;
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Undoes the constructor in reverse: both backends keep their data in the ImGui context, so it
// goes last. The GL context must still be current for the renderer's objects to be deleted.
DebugPanelOverlay::~DebugPanelOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ImGui sees each event while the panel is open, but an event is withheld from the game only when
// ImGui wants that kind of input. A click beside the panel therefore still reaches the game, and
// so do window events such as a resize.
bool DebugPanelOverlay::TakeEvent(const SDL_Event& event) {
    if (!_panel.IsOpen()) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    return (IsPointerEvent(event.type) && io.WantCaptureMouse) ||
           (IsKeyboardEvent(event.type) && io.WantCaptureKeyboard);
}

void DebugPanelOverlay::Draw() {
    // An unset std::function throws when called, hence the test before asking for the text.
    std::string notice = _notice ? _notice() : std::string();
    // Leaving before NewFrame keeps the frame calls paired, since a frame that is begun here must
    // also be rendered.
    if (!_panel.IsOpen() && notice.empty()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (!notice.empty()) DrawNotice(notice);
    if (!_panel.IsOpen()) {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        return;
    }
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    // Position and size apply only when the window appears, so the user can move or resize it
    // until it is next opened.
    ImGui::SetNextWindowPos({screen->WorkPos.x + 20, screen->WorkPos.y + 20}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({screen->WorkSize.x - 40, screen->WorkSize.y * 0.6f},
                             ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("Debug panel", &open)) {
        if (_panel.AwaitingCode()) {
            DrawEntryCode();
        } else {
            DrawOptions();
            DrawConsole();
        }
    }
    // End is required even when Begin returned false, as it does for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Begin clears the flag when the cross is clicked; the panel is closed after rendering, so
    // this frame is completed first.
    if (!open) _panel.Close();
}

void DebugPanelOverlay::DrawNotice(const std::string& text) {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(
        {screen->WorkPos.x + 10, screen->WorkPos.y + screen->WorkSize.y * 0.12f});
    // A height of 0 lets the window fit its text, while the width stays fixed; a work area 1280
    // wide gives a notice 1260 wide.
    ImGui::SetNextWindowSize({screen->WorkSize.x - 20, 0});
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Without inputs the notice lets clicks through to whatever lies under it, and it never takes
    // focus from the panel.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##notice", nullptr, flags)) {
        ImGui::PushTextWrapPos(0.0f);
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextColored(ColourOf(LogType::Error), "%s", text.c_str());
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
}

void DebugPanelOverlay::DrawEntryCode() {
    ImGui::TextUnformatted("Entry code");
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    const bool entered =
        ImGui::InputText("##code", _code.data(), _code.size(),
                         ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // The button is tested first because the other order would skip drawing it on the frame Enter
    // is pressed.
    if (ImGui::Button("Enter") || entered) {
        _wrongCode = !_panel.EnterCode(_code.data());
        // The typed code is wiped after each attempt, right or wrong, once the panel has read it.
        _code.fill('\0');
    }
    if (_wrongCode) ImGui::TextColored(ColourOf(LogType::Error), "That is not the code.");
}

void DebugPanelOverlay::DrawOptions() {
    for (const DesktopDebugPanel::Container& container : _panel.Containers()) {
        std::string category;
        for (const DebugOption& option : container.Options) {
            // Headings follow changes of category, so options sorted A, A, B give heading A with
            // two buttons on one row, then heading B with one. A category that returns later gets
            // a second heading, and each container starts afresh.
            if (option.Category != category) {
                category = option.Category;
                ImGui::Separator();
                ImGui::TextUnformatted(category.c_str());
            } else {
                ImGui::SameLine();
            }
            if (ImGui::Button(option.Name.c_str())) _panel.Press(option.Name);
        }
    }
}

void DebugPanelOverlay::DrawConsole() {
    const std::deque<LogEntry>& entries = _panel.Console().Entries();
    ImGui::Separator();
    ImGui::TextUnformatted(fmt::format("Console ({} entries)", entries.size()).c_str());
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.4f);
    ImGui::InputTextWithHint("##filter", "filter", _filter.data(), _filter.size());
    for (std::size_t i = 0; i < TYPES.size(); ++i) {
        ImGui::SameLine();
        ImGui::Checkbox(std::string(LogTypeName(TYPES[i])).c_str(), &_shown[i]);
    }
    // Read after the input field, so text typed this frame already filters the rows below. The
    // match is case sensitive and looks only at the message.
    const std::string_view filter(_filter.data());
    ImGui::BeginChild("entries", {0, 0}, true, ImGuiWindowFlags_HorizontalScrollbar);
    // Measured before the rows are added, as it decides whether to follow them. With a maximum of
    // 300, a scroll of 300 follows and 250 stays put; a list that fits has both at 0 and follows.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    int row = 0;
    for (const LogEntry& entry : entries) {
        if (!_shown[static_cast<std::size_t>(entry.Type)]) continue;
        if (!filter.empty() && entry.Message.find(filter) == std::string::npos) continue;
        ImGui::PushID(row++);
        ImGui::TextColored(ColourOf(entry.Type), "%-9s",
                           std::string(LogTypeName(entry.Type)).c_str());
        ImGui::SameLine();
        if (entry.RepeatCount > 1) {
            ImGui::TextDisabled("x%d", entry.RepeatCount);
            ImGui::SameLine();
        }
        ImGui::TextUnformatted(entry.Message.c_str());
        // The hover test refers to the last item drawn, so it has to come directly after the
        // message.
        if (!entry.StackTrace.empty() && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", entry.StackTrace.c_str());
        ImGui::PopID();
    }
    // New entries keep the view at the newest unless the reader has scrolled up.
    if (atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

} // namespace clawline
