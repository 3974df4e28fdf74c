/*
 * Pairs the name of each modal result with its value in one table, built on the first call and
 * shared afterwards.
 */
#include "toolkit/ModalResult.h"

const TIdentTable& ModalResultIdents() {
  static const TIdentTable idents = {
      {"mrNone", mrNone},   {"mrOk", mrOk},           {"mrCancel", mrCancel},     {"mrAbort", mrAbort},
      {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore},   {"mrYes", mrYes},           {"mrNo", mrNo},
      {"mrAll", mrAll},     {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll},
  };
  return idents;
}
