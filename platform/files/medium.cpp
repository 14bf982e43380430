#include "platform/files/medium.h"

#include <QStorageInfo>

namespace files {

namespace {

// The storage of the medium, or an invalid one when it is not there (taken out, not mounted).
QStorageInfo ReadyStorage(const Volume &volume)
{
    if (!IsMounted(volume))
        return {};
    QStorageInfo info(volume.path);
    info.refresh();
    return info;
}

} // namespace

std::int64_t VolumeMedium::BytesTotal() const
{
    const QStorageInfo info = ReadyStorage(volume_);
    return info.isValid() && info.isReady() ? info.bytesTotal() : -1;
}

std::int64_t VolumeMedium::BytesFree() const
{
    const QStorageInfo info = ReadyStorage(volume_);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

QString VolumeMedium::Label() const
{
    const QStorageInfo info = ReadyStorage(volume_);
    return info.isValid() ? info.name() : QString();
}

std::unique_ptr<Medium> MediumOf(const Volume &volume)
{
    return std::make_unique<VolumeMedium>(volume);
}

} // namespace files
