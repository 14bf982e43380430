#include "platform/locale/regional.h"
#include "platform/settings/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test runs with its settings in a temporary folder and the Greek regional settings the
// program requires; a test that needs others sets them and puts these back.
class GreekEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        settings::SetBaseFolder(folder_->path());
        regional::SetCurrent(regional::Greek());
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

[[maybe_unused]] auto *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GreekEnvironment);

} // namespace
