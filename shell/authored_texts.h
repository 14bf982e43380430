#pragma once

#include <QString>

namespace shell {

// Texts that the program ships in its data folder ("texts/..."): the tips, the privacy
// statement, the deadline tables and the web addresses. Each file says it is authored.

// The whole file `texts/<name>` as UTF-8 text; "" when it cannot be read.
QString AuthoredText(const QString &name);
// The path of `texts/<name>` in the data folder.
QString AuthoredTextPath(const QString &name);

// True for an http or https address with a host: the only kind a window opens, as a setting
// may hold anything.
bool IsWebAddress(const QString &address);

// A web address from "texts/web_addresses.ini"; a machine setting of the same name wins.
// "" when neither has one.
QString WebAddress(const QString &key);

// Opens a page of the maker's web site ("WebSite", ending in "/") in the default browser; the
// result is not examined.
void OpenWebPage(const QString &page);

} // namespace shell
