#pragma once

#include "platform/files/files.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace files {

// What is in a drive now. A removable drive may hold another medium at each call: nothing is
// cached.
class Medium {
public:
    virtual ~Medium() = default;
    // The folder the program writes to and reads from on the medium.
    virtual QString Path() const = 0;
    // -1 when the drive holds no readable medium.
    virtual std::int64_t BytesTotal() const = 0;
    virtual std::int64_t BytesFree() const = 0;
    virtual VolumeKind Kind() const = 0;
    // The name the medium carries ("" when it has none).
    virtual QString Label() const = 0;
};

// The medium in a mounted volume.
class VolumeMedium : public Medium {
public:
    explicit VolumeMedium(Volume volume) : volume_(std::move(volume)) {}
    QString Path() const override { return volume_.path; }
    std::int64_t BytesTotal() const override;
    std::int64_t BytesFree() const override;
    VolumeKind Kind() const override { return volume_.kind; }
    QString Label() const override;

private:
    Volume volume_;
};

std::unique_ptr<Medium> MediumOf(const Volume &volume);

} // namespace files
