// GCC's optimiser takes the unused Qt string of a moved db::Value (a std::variant) for a read of
// uninitialised data in Qt's qarraydatapointer.h; warnings located in that header alone are off.
#if __has_include(<QtCore/qarraydatapointer.h>)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <QtCore/qarraydatapointer.h>
#pragma GCC diagnostic pop
#endif
