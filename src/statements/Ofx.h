// OFX and QFX statements, SGML 1.x (tags without end tags) and XML 2.x: each <STMTTRN>
// gives a transaction of its DTPOSTED (the first eight digits), TRNAMT (negative is
// spending), NAME (or MEMO) and FITID, which with the account's ACCTID is its fingerprint.
// A positive amount is income or a refund and TRNTYPE XFER a transfer: not spending.
#pragma once

#include <string_view>

#include "statements/Statement.h"

namespace statements {

// True when the text begins as an OFX file: an OFXHEADER line or an <OFX> tag near the top.
bool looksLikeOfx(std::string_view text);

// Fills the statement's layout and transactions; false with its problem when it holds no
// transaction.
bool readOfx(std::string_view text, Statement& statement);

}  // namespace statements
