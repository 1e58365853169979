#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"

// The tests' private CUPS (tests/support/cups-env): its own cupsd on a socket in a temporary
// folder, started once per test program at the first use and stopped when the program ends
// (or, should it die, by cups-env once it has gone). This process and the programs it
// starts reach it through CUPS_SERVER. Its queues:
//   kPdfQueue  cups-pdf, writing PDFs (Pdfs)
//   kZebra203  CUPS's sample Zebra ZPL driver at 203 dpi, kZebra300 the same at 300 dpi,
//   kDymo      CUPS's sample DYMO driver: each writes what the printer would be sent, a
//              file per job (Outputs); DecodeZplFile (ZplLabels.h) reads the Zebra ones.
//   kRoll      a driverless (IPP Everywhere) roll printer of 203 dpi with one 50 x 25 mm
//              medium, emulated by ippeveprinter: its Outputs are the PWG raster it was
//              sent, a file per job, which DecodePwgFile (PwgRaster.h) reads.
class PrivateCups {
public:
    static constexpr const char* kPdfQueue = "OrvanePDF";
    static constexpr const char* kZebra203 = "Zebra203";
    static constexpr const char* kZebra300 = "Zebra300";
    static constexpr const char* kDymo = "Dymo";
    static constexpr const char* kRoll = "Roll";

    // Why this process cannot run the server (cupsd runs the backends only as root); empty
    // when it can.
    static std::string Unavailable();

    // The server, started at the first call; throws std::runtime_error with cups-env's
    // message when it does not start.
    static PrivateCups& Get();

    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::string Socket() const;

    // The queues as start left them: every job cancelled, all enabled and accepting, none
    // the default printer. What earlier jobs wrote stays.
    void Reset() const;
    void MakeDefault(const std::string& queue) const;

    // Each of these waits until every job has finished (at most 60 s; a failure otherwise).
    // The PDFs that the PDF queue has made, oldest first.
    std::vector<std::string> Pdfs() const;
    // The files that a label queue has written, one per job, in job order.
    std::vector<std::string> Outputs(const std::string& queue) const;

    // Every job the server was given, finished or not: lpstat's lines, each beginning with
    // the job's name, "QUEUE-NUMBER".
    std::vector<std::string> Jobs() const;

private:
    PrivateCups();
    std::vector<std::string> Run(const std::vector<std::string>& arguments) const;

    TempFolder m_folder;
    bool m_started = false;
};

// A test on the private CUPS: skipped, saying why, where it cannot run. Each test starts
// with the queues reset and sees, through the New... functions, only the PDFs, outputs and
// jobs made since it began.
class PrivateCupsTest : public ::testing::Test {
protected:
    void SetUp() override;

    PrivateCups& Cups() { return *m_cups; }
    std::vector<std::string> NewPdfs();
    std::vector<std::string> NewOutputs(const std::string& queue);
    std::vector<std::string> NewJobs();

private:
    PrivateCups* m_cups = nullptr;
    std::size_t m_pdfsBefore = 0;
    std::map<std::string, std::size_t> m_outputsBefore;
    std::set<std::string> m_jobsBefore; // their names
};
