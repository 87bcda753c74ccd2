#include "GameFixture.h"

#include <fstream>
#include <sstream>

namespace clawline::test {

void GameFixture::WriteSave(const std::string& text) const {
    std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string GameFixture::ReadSave() const {
    std::ifstream in(SavePath(), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace clawline::test
