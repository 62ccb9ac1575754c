#pragma once

namespace zorv::app {

// The height the control protocol opens with, of `total` shared with the section page. The share the clerk
// gave it by the splitter holds; the program's own share gives way where the page would keep less than
// `pageNeeds` (its tab, titles and six rows at the font in use). Never below `protocolMinimum` (or `total`).
int protocolHeight(int total, double share, bool clerksShare, int pageNeeds, int protocolMinimum);

} // namespace zorv::app
