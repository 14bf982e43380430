#pragma once

#include "platform/report/document.h"

#include <QColor>
#include <QTemporaryFile>
#include <vector>

namespace report {

// Laid-out pages kept in a temporary file, in order, and read back one at a time.
class PageSpool {
public:
    PageSpool();
    PageSpool(const PageSpool &) = delete;
    PageSpool &operator=(const PageSpool &) = delete;

    int Count() const { return int(offsets_.size()); }
    // Appends a page; throws Error when the file cannot be written.
    void Put(const DocumentPage &page);
    // Page `index`, from 0; valid until the next call.
    const DocumentPage &Get(int index);

private:
    QTemporaryFile file_;
    std::vector<qint64> offsets_; // where each page's block begins
    qint64 end_ = 0;              // where the next block goes
    DocumentPage current_;
    int currentIndex_ = -1;
};

} // namespace report
