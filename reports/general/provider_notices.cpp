/*
 * ErrorBoxText builds the box, or gives nothing, and then no notice is shown. A critical icon goes
 * to notices.Error and any other icon to Warning.
 */
#include "reports/general/provider_notices.h"

#include "common/error_box_text.h"

namespace reports {

void ShowError(ProviderNotices &notices, const QString &title, const QString &location, int number,
               const QString &description)
{
    const std::optional<MessageBoxText> box = ErrorBoxText(title, location, number, description);
    if (!box)
        return;
    if (box->icon == MessageBoxText::Icon::Critical)
        notices.Error(box->title, box->text);
    else
        notices.Warning(box->title, box->text);
}

} // namespace reports
