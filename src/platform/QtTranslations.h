#pragma once

namespace zorv::platform {

// Loads Qt's own Russian texts (file and folder dialogs, print dialog, message box buttons) into the
// running application, so that the dialogs Qt builds read in Russian like the rest of the program.
// Returns false when the translation file is not installed; the dialogs then stay in English.
bool installQtRussianTranslations();

} // namespace zorv::platform
