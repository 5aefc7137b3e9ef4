#include "support/ProgramPictures.h"

#include "app/monitor/PngReader.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Made before the first test and freed after the last, as the program entry makes and frees
// its loader around everything that shows a picture.
class ProgramPicturesEnvironment : public testing::Environment {
public:
    void SetUp() override { m_loader.emplace(); }
    void TearDown() override { m_loader.reset(); }

private:
    std::optional<PngManagerInstance> m_loader;
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ProgramPicturesEnvironment);

} // namespace

gs::PictureSource testsupport::ProgramPictures() {
    return ResourcePictures(PngManager::GetInstance());
}
