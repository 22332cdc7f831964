// Where recovery copies live: outside the ledger folder, so that sync tools never carry
// them, in the user's state folder ($XDG_STATE_HOME/mirutecho, else
// ~/.local/state/mirutecho), in its folder "recovery". A copy's file name is
// "<folder key>-<name key>.recovery", both keys taken from SHA-256 hashes (of the ledger
// folder's real path and of the ledger name), so that no two ledger folders or ledgers
// share a copy, whatever their names hold.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace platform {

QString stateFolder();
QString recoveryFolder();
// The ledger folder: the working directory, symbolic links resolved.
QString ledgerFolderPath();
QString recoveryFilePath(const QString& ledgerFolder, const std::string& ledgerName);
// Every recovery copy of the ledger folder, whichever ledger it is of.
QStringList recoveryFilesOf(const QString& ledgerFolder);
// Removes from the recovery folder the temporary files that writes of copies left when they
// were killed (ledger::removeLeftoverTemporaries), of any ledger folder's copies.
void removeRecoveryLeftovers();

}  // namespace platform
