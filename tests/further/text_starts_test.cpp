// Texts told by how they begin: what each rule takes, and what comes close; and looking for values in a range.
#include "further/text_starts.h"

#include <gtest/gtest.h>

#include <string>

#include "further/searches.h"
#include "support/bytes.h"
#include "support/opened_look.h"

namespace {

struct StartCase {
    const char* bytes;  // in the notation of FIBytes
    FIID answer;
};

template <std::size_t count>
void ExpectAnswers(FIID (*tell)(FILook&), const StartCase (&cases)[count]) {
    for (const StartCase& one : cases) EXPECT_EQ(FIAskLook(tell, FIBytes(one.bytes)), one.answer) << one.bytes;
    EXPECT_EQ(FIAskLook(tell, ""), 0);
}

TEST(TextStarts, FloatMap) {
    constexpr StartCase cases[] = {
        {R"("PF" 0A "640 480" 0A "-1.0")", 20042},
        {R"("Pf" 0A "1" 0A "123456789" 0A ".")", 20042},
        {R"("Pf" 0A "1" 0A "1" 0A "7")", 20042},
        {R"("P6" 0A "640 480" 0A "255")", 0},
        {R"("PF" 0D 0A "640 480" 0A "1")", 0},
        {R"("PF" 0A "1234567890 1" 0A "1")", 0},
        {R"("PF" 0A "1 1234567890" 0A "1")", 0},
        {R"("PF" 0A " 1" 0A "1")", 0},
        {R"("PF" 0A "1 " 0A "1")", 0},
        {R"("PF" 0A "1" 09 "1" 0A "1")", 0},
        {R"("PF" 0A "1 1 1")", 0},
        {R"("PF" 0A "1 1" 0A "--1")", 0},
        {R"("PF" 0A "1 1" 0A "-")", 0},
        {R"("PF" 0A "1 1" 0A "x")", 0},
    };
    ExpectAnswers(FITellFloatMap, cases);
}

TEST(TextStarts, PemMessage) {
    constexpr StartCase cases[] = {
        {R"("-----BEGIN PKCS7-----")", 20270},
        {R"("-----BEGIN CMS-----")", 20270},
        {R"("-----BEGIN PKCS #7 SIGNED DATA-----")", 20270},
        {R"("-----BEGIN PKCS #7-----")", 0},
        {R"("-----BEGIN CMS----")", 0},
        {R"("----BEGIN CMS-----")", 0},
    };
    ExpectAnswers(FITellPemMessage, cases);
}

TEST(TextStarts, PemPrivateKey) {
    constexpr StartCase cases[] = {
        {R"("-----BEGIN PRIVATE KEY-----")", 20276},
        {R"("-----BEGIN RSA PRIVATE KEY-----")", 20276},
        {R"("-----BEGIN A 1 Z9 PRIVATE PRIVATE KEY-----")", 20276},
        {R"("-----BEGIN PRIVATE KEY PRIVATE KEY-----")", 20276},
        {R"("-----BEGIN Rsa PRIVATE KEY-----")", 0},
        {R"("-----BEGIN  PRIVATE KEY-----")", 0},
        {R"("-----BEGIN RSA  PRIVATE KEY-----")", 0},
        {R"("-----BEGIN PRIVATE KEY----")", 0},
        {R"("-----BEGIN PUBLIC KEY-----")", 0},
        {R"("-----BEGIN RSA")", 0},
    };
    ExpectAnswers(FITellPemPrivateKey, cases);
}

TEST(TextStarts, OtherPem) {
    constexpr StartCase cases[] = {
        {R"("-----BEGIN CERTIFICATE REQUEST-----")", 20277},
        {R"("-----BEGIN NEW CERTIFICATE REQUEST-----")", 20277},
        {R"("-----BEGIN X509 CRL-----")", 20277},
        {R"("-----BEGIN PUBLIC KEY-----")", 20277},
        {R"("-----BEGIN RSA PUBLIC KEY-----")", 20277},
        {R"("-----BEGIN EC PARAMETERS-----")", 20277},
        {R"("-----BEGIN DSA PARAMETERS-----")", 20277},
        {R"("-----BEGIN DH PARAMETERS-----")", 20277},
        {R"("-----BEGIN ATTRIBUTE CERTIFICATE-----")", 20277},
        {R"("-----BEGIN NEW NEW PUBLIC KEY-----")", 0},
        {R"("-----BEGIN CERTIFICATE-----")", 0},
        {R"("-----BEGIN X509 CRL")", 0},
    };
    ExpectAnswers(FITellOtherPem, cases);
}

TEST(TextStarts, SubRip) {
    constexpr StartCase cases[] = {
        {R"("1" 0A "00:00:01,000 --> 00:00:02,000")", 20279},
        {R"("1" 0D 0A "00:00:01.000 --> 00:00:02.000" 0D 0A)", 20279},
        {R"(EF BB BF 20 09 0B "12 " 0A 0C 0D 0A "00:00:01,000 --> 00:00:02,000")", 20279},
        {R"("1" 0A 0D "00:00:01,000 --> 00:00:02,000")", 0},
        {R"("1 00:00:01,000 --> 00:00:02,000")", 0},
        {R"("1" 0A " 00:00:01,000 --> 00:00:02,000")", 0},
        {R"("x" 0A "00:00:01,000 --> 00:00:02,000")", 0},
        {R"(0A "00:00:01,000 --> 00:00:02,000")", 0},
        {R"("1" 0A "0:00:01,000 --> 00:00:02,000")", 0},
        {R"("1" 0A "00:00:01,00 --> 00:00:02,000")", 0},
        {R"("1" 0A "00:00:01;000 --> 00:00:02,000")", 0},
        {R"("1" 0A "00:00:01,000 -> 00:00:02,000")", 0},
        {R"("1" 0A "00:00:01,000 --> 00:00:02,00")", 0},
    };
    ExpectAnswers(FITellSubRip, cases);
}

TEST(TextStarts, Interpreter) {
    constexpr StartCase cases[] = {
        {R"("#!/bin/sh" 0A)", 20281},
        {R"("#! /bin/bash")", 20281},
        {R"("#!/bin/dash -e")", 20281},
        {R"("#!/bin/ksh" 0D 0A)", 20281},
        {R"("#!/bin/zsh" 09)", 20281},
        {R"("#!/bin/ash" 0A)", 20281},
        {R"("#!/usr/bin/env bash" 0A)", 20281},
        {R"("#!/usr/bin/env -S bash -e" 0A)", 20281},
        {R"("#!/usr/bin/python3.11" 0A)", 20282},
        {R"("#!/usr/bin/env pypy3" 0A)", 20282},
        {R"("#!/usr/bin/python" 0A)", 20282},
        {R"("#!/usr/bin/perl5.36 -w" 0A)", 20283},
        {R"("#!/usr/bin/ruby" 0A)", 20284},
        {R"("#!/usr/bin/env nodejs" 0A)", 20285},
        {R"("#!/usr/bin/node" 0A)", 20285},
        {R"("#!/usr/bin/awk -f" 0A)", 20287},
        {R"("#!/usr/bin/gawk" 0A)", 20287},
        {R"("#!/usr/bin/mawk" 0A)", 20287},
        {R"("#!/usr/bin/nawk" 0A)", 20287},
        {R"("#!/usr/bin/fish" 0A)", 20289},
        {R"("#!/usr/bin/bash5" 0A)", 20289},
        {R"("#!/usr/bin/python-3" 0A)", 20289},
        {R"("#!/usr/bin/shx" 0A)", 20289},
        {R"("#!/usr/bin/sh" 0B)", 20289},
        {R"("#!/usr/bin/env  bash" 0A)", 20289},
        {R"("#!/usr/bin/env -i bash" 0A)", 20289},
        {R"("#!/sh" 0A)", 20289},  // one slash is the path's first, and one more must precede the name
        {R"("#!//sh" 0A)", 20289},
        {R"("#!//x/sh" 0A)", 20281},
        {R"("#!///sh" 0A)", 20281},
        {R"("#!/a b/sh" 0A)", 20289},
        {R"("#!/" "a"*79 "/sh")", 20281},
        {R"("#!/" "a"*80 "/sh")", 20281},
        {R"("#!/" "a"*81 "/sh")", 20289},
        {R"("#!/A/sh")", 20281},
        {R"("#!/A/fish")", 0},
        {R"("#!/" 09 "/sh")", 20281},
        {R"("#!/bin/perl" 09 "/sh" 0A)", 20281},  // two names: the first in the list, not on the line
        {R"("#!/bin/sh" 0D "/perl" 0A)", 20281},
        {R"("#!  /bin/sh")", 0},
        {R"("#!bin/sh")", 0},
        {R"(" #!/bin/sh")", 0},
        {R"("#!/")", 0},
        {R"("#!")", 0},
    };
    ExpectAnswers(FITellInterpreter, cases);
}

TEST(TextStarts, Latex) {
    constexpr StartCase cases[] = {
        {R"("\documentclass{article}")", 20291},
        {R"(EF BB BF " " 09 0D 0A "\documentstyle")", 20291},
        {R"(" "*512 "\documentclass")", 20291},
        {R"(EF BB BF " "*512 "\documentclass")", 20291},
        {R"(" "*513 "\documentclass")", 0},
        {R"("% a comment" 0A "\documentclass{a}")", 20291},
        {R"("\RequirePackage{a}" 0A "\documentstyle{a}")", 20291},
        {R"("%" "x"*4095 0A "\documentclass")", 20291},
        {R"("%" "x"*4096 0A "\documentclass")", 0},
        {R"("% a comment \documentclass")", 0},
        {R"("% a comment" 0D "\documentclass")", 0},
        {R"("x" 0A "\documentclass")", 0},
        {R"(0B "\documentclass")", 0},
        {R"(" "*513 "%" 0A "\documentclass")", 0},
        {R"("\documentclas")", 0},
    };
    ExpectAnswers(FITellLatex, cases);
}

TEST(TextStarts, Diff) {
    constexpr StartCase cases[] = {
        {R"("diff --git a/x b/x")", 20293},
        {R"("diff --git ")", 20293},
        {R"("Index: a b" 0A "="*20)", 20293},
        {R"("--- a/x" 09 "2020" 0A "+++ b/x")", 20293},
        {R"("--- a" 0A "+++ ")", 20293},
        {R"("diff --git")", 0},
        {R"("Index: a" 0A "="*19)", 0},
        {R"("Index:  a" 0A "="*20)", 0},
        {R"("Index: a" 0A 0A "="*20)", 0},
        {R"("Index: " 0A "="*20)", 0},
        {R"("---  a" 0A "+++ ")", 0},
        {R"("--- " 0A "+++ ")", 0},
        {R"("--- a" 0A "+++")", 0},
        {R"("--- a" 0D "+++ ")", 0},
        {R"("--- a")", 0},
    };
    ExpectAnswers(FITellDiff, cases);
}

TEST(TextStarts, Svg) {
    constexpr StartCase cases[] = {
        {R"("<svg xmlns")", 20300},
        {R"(EF BB BF 0A "<svg>")", 20300},
        {R"("<!-- a --><svg ")", 20300},
        {R"(" <!--" "x"*2043 "<svg ")", 20300},
        {R"(" <!--" "x"*2044 "<svg ")", 0},
        {R"("<!-- a --><svg>")", 0},
        {R"("<SVG ")", 0},
        {R"("x<svg ")", 0},
        {R"("<?xml?><svg ")", 0},
        {R"("<!- <svg ")", 0},
    };
    ExpectAnswers(FITellSvg, cases);
}

TEST(TextStarts, Batch) {
    constexpr StartCase cases[] = {
        {R"("@echo off" 0D 0A)", 20302},
        {R"("@ECHO OFF")", 20302},
        {R"("@ " 09 "Echo Off&cls")", 20302},
        {R"("@echo off" 0B)", 20302},
        {R"("@echo off rem")", 20302},
        {R"("echo off")", 20302},
        {R"("ECHO off " 09 0A)", 20302},
        {R"("echo off" 0D 0A)", 20302},
        {R"("echo off" " "*8184)", 20302},
        {R"("echo off" " "*8184 "x")", 20302},  // behind the bytes that are looked at
        {R"("echo off" " "*8183 "x")", 0},
        {R"("@echo offx")", 0},
        {R"("@@echo off")", 0},
        {R"("@echo  off")", 0},
        {R"("@" 0A "echo off")", 0},
        {R"("echo off...")", 0},
        {R"("echo off & x")", 0},
        {R"("echo off" 0D)", 0},
        {R"("echo off" 0B 0A)", 0},
        {R"("echo on")", 0},
        {R"(" echo off")", 0},
    };
    ExpectAnswers(FITellBatch, cases);
}

TEST(TextStarts, DesktopEntry) {
    constexpr StartCase cases[] = {
        {R"("[Desktop Entry]")", 20303},    {R"(EF BB BF 0A 0A "[Desktop Entry]" 0A)", 20303},
        {R"("[desktop entry]")", 0},        {R"("# a" 0A "[Desktop Entry]")", 0},
        {R"(0A*513 "[Desktop Entry]")", 0},
    };
    ExpectAnswers(FITellDesktopEntry, cases);
}

TEST(TextStarts, Graphviz) {
    constexpr StartCase cases[] = {
        {R"("graph {")", 20306},
        {R"(0B 0A "strict" 09 "digraph" 0A "G_1" 0C "{")", 20306},
        {R"("digraph G{")", 20306},
        {R"("digraph " 22*2 "{")", 20306},
        {R"("digraph " 22 "a" 0A "b" 22 " {")", 20306},
        {R"("graph " "w"*80 "{")", 20306},
        {R"("graph " "w"*81 "{")", 0},
        {R"("graph " 22 "q"*80 22 "{")", 20306},
        {R"("graph " 22 "q"*81 22 "{")", 0},
        {R"("graph " 22 "q{")", 0},
        {R"("graph{")", 0},
        {R"("graphG {")", 0},
        {R"("strictgraph {")", 0},
        {R"("di graph {")", 0},
        {R"("Graph {")", 0},
        {R"("graph a b {")", 0},
        {R"("graph a-b {")", 0},
        {R"("graph G")", 0},
    };
    ExpectAnswers(FITellGraphviz, cases);
}

struct SearchCase {
    std::size_t place;  // of "value"
    std::uint32_t first;
    std::uint32_t last;
    bool isHeld;
    std::uint32_t reads;
};

// In files of 70,000 bytes.
TEST(Searches, FindWhatBeginsInTheRange) {
    constexpr SearchCase cases[] = {
        {4, 4, 4, true, 0},           {3, 4, 64, false, 0},      {64, 4, 64, true, 0},
        {65, 4, 64, false, 0},        {8187, 0, 8187, true, 0},  {8188, 0, 8187, false, 0},
        {8188, 0, 8188, true, 1},     {8192, 30, 8192, true, 1}, {8193, 30, 8192, false, 1},
        {9000, 8990, 65535, true, 1}, {100, 30, 65535, true, 0}, {65531, 4, 65535, true, 1},
        {65532, 4, 65535, false, 1},  // behind the head with its last byte
    };
    for (const SearchCase& one : cases) {
        std::string file(70000, '\0');
        file.replace(one.place, 5, "value");
        OpenedLook opened(file);
        EXPECT_EQ(FIHeadHolds(opened.look, one.first, one.last, "value"), one.isHeld) << one.place;
        EXPECT_EQ(OpenedLook::reads, one.reads) << one.place;
    }
}

TEST(Searches, EndWithTheFile) {
    OpenedLook opened("12345");
    EXPECT_TRUE(FIHeadHolds(opened.look, 0, 65535, "45"));
    EXPECT_FALSE(FIHeadHolds(opened.look, 0, 65535, "56"));
    EXPECT_FALSE(FIHeadHolds(opened.look, 5, 65535, "5"));
    EXPECT_FALSE(FIHeadHolds(opened.look, 0, 65535, "123456"));
    EXPECT_EQ(OpenedLook::reads, 0U);
}

}  // namespace
