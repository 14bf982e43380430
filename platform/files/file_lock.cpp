#include "platform/files/file_lock.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace files {

FileLock::FileLock(const QString &path) : path_(path) {}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileLock::Open()
{
    if (fd_ >= 0)
        return true;
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

// Open-file-description locks: they belong to this object's descriptor, not to the process, so
// two objects of one process exclude each other as two processes do, and closing some other
// descriptor of the file releases nothing.
bool FileLock::Lock(bool alone)
{
    if (!Open())
        return false;
    struct flock request = {};
    request.l_type = alone ? F_WRLCK : F_RDLCK;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    if (::fcntl(fd_, F_OFD_SETLK, &request) != 0)
        return false;
    held_ = true;
    return true;
}

bool FileLock::TryAlone()
{
    return Lock(true);
}

bool FileLock::TryShare()
{
    return Lock(false);
}

void FileLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    held_ = false;
}

} // namespace files
