// key_rows.h - rows of the second table: encrypted data, fonts, keys and certificates.
//
// In table order: the first row with a result decides. The notation is told in signatures/notation.h.
#pragma once

#include "further/row.h"

inline constexpr FIFurtherRow furtherKeyRows[] = {
    // clang-format off
    // over, signature, result
    {FIOver::TextOrUnknown, R"(>0 C0 B9 07 ".O" 93 F1 46 A0 15 "y," A1 D9 E8 21)",  Id(20253)},  // AxCrypt encrypted file
    {FIOver::TextOrUnknown, R"(>0 03 D9 A2 9A [65-67] FB 4B B5)",                   Id(20254)},  // KeePass database
    {FIOver::TextOrUnknown, R"(>0 "Salted__")",                                     Id(20255)},  // OpenSSL salted data
    {FIOver::TextOrUnknown, R"(>0 F7 02)",                                          Call(20256)},  // DVI document
    {FIOver::TextOrUnknown, R"(>0 "OTTO" 00)",                                      Id(20257)},  // OpenType font, CFF outlines
    {FIOver::TextOrUnknown, R"(>0 00 01 00 00 00)",                                 Call(20258)},  // TrueType font
    {FIOver::TextOrUnknown, R"(>0 "true" 00)",                                      Call(20258)},
    {FIOver::TextOrUnknown, R"(>0 "ttcf" 00 [01-02] 00 00)",                        Id(20259)},  // Font collection (TTC)
    {FIOver::TextOrUnknown, R"(>0 "wOFF")",                                         Id(20260)},  // Web font (WOFF)
    {FIOver::TextOrUnknown, R"(>0 "wOF2")",                                         Id(20261)},  // Web font, version 2 (WOFF2)
    {FIOver::TextOrUnknown, R"(>8 00 00 01 00 >34 "LP")",                           Id(20262)},  // Embedded OpenType font (EOT)
    {FIOver::TextOrUnknown, R"(>8 [01-02] 00 02 00 >34 "LP")",                      Id(20262)},
    {FIOver::TextOrUnknown, R"(>0 80 01 +4 25 21)",                                 Id(20263)},  // Type 1 font, binary (PFB)
    {FIOver::TextOrUnknown, R"(>0 "STARTFONT ")",                                   Id(20264)},  // BDF font
    {FIOver::TextOrUnknown, R"(>0 01 "fcp")",                                       Id(20265)},  // PCF font
    {FIOver::TextOrUnknown, R"(>0 "StartFontMetrics")",                             Id(20266)},  // Adobe font metrics (AFM)
    {FIOver::TextOrUnknown, R"(>0 30)",                                             Call(20267)},  // PKCS #7 or CMS data, DER
    {FIOver::TextOrUnknown, R"(>0 30)",                                             Call(20268)},  // PKCS #12 store
    {FIOver::TextOrUnknown, R"(>0 30 82 +2 30 82 +2 A0 03 02 01 02)",               Id(20269)},  // X.509 certificate, DER
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN ")",                                  Call(20270)},  // PKCS #7 or CMS data, PEM
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN CERTIFICATE-----")",                  Id(20271)},  // X.509 certificate, PEM
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN X509 CERTIFICATE-----")",             Id(20271)},
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN TRUSTED CERTIFICATE-----")",          Id(20271)},
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN PGP MESSAGE")",                       Id(20272)},  // OpenPGP data, ASCII armour
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN PGP PUBLIC KEY BLOCK")",              Id(20273)},  // OpenPGP key, ASCII armour
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN PGP PRIVATE KEY BLOCK")",             Id(20273)},
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN PGP SIGNATURE")",                     Id(20274)},  // OpenPGP signature, ASCII armour
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN PGP SIGNED")",                        Id(20275)},  // OpenPGP signed text
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN ")",                                  Call(20276)},  // Private key, PEM
    {FIOver::TextOrUnknown, R"(>0 "-----BEGIN ")",                                  Call(20277)},  // Other PEM data
    // clang-format on
};
