#pragma once

#include <stddef.h>

// The entry points of the print module, orvane-cli's printing and label pages through Qt
// and CUPS. They are plain C so that orvane-cli, which links neither, can load the module
// with dlopen only when it has something to print. The suffix is the version of this
// interface: a change to any signature, structure or meaning comes with new names.
extern "C" {

// Starts the Qt application that printing needs, without a display and without any of
// orvane-cli's arguments. Returns the session for the calls below.
void* orvane_print_open_v3(void);

// Prints the barcodes of the `count` NUL-terminated codes, wrapped in "*" when asterisks
// is not 0, each on a page of its own as the Print command prints it, black on white, as
// one job on the CUPS queue `queue` (null or empty: the default printer). Its messages go
// to standard error. Returns 1 when printed, 0 when not.
int orvane_print_codes_v3(void* session, const char* const* codes, size_t count, int asterisks,
                          const char* queue);

// A run of labels: the product (exactly one of template_name, template_file, media set),
// the codes, how they are laid out, and where the pages go (a PDF file, a printer, or both).
struct orvane_label_job_v3 {
    const char* template_name; // "Avery 5160", from the installed template files
    const char* template_file; // a template file of the user's own, with template_name
                               // naming its product (null: its only one)
    const char* media;         // "50x25mm": a roll of single labels
    const char* const* codes;
    size_t code_count;
    int asterisks;
    size_t skip;
    size_t copies;
    double xdim;          // the narrow bar in mm; 0 to have it chosen
    int quiet_zone;       // narrow bars
    const char* pdf_path; // null: no PDF
    int print;            // not 0: print on `queue`
    const char* queue;    // null or empty: the default printer
};

// Makes the job's pages; `session` is needed only to print (null otherwise). Everything is checked (the product, the fit of every barcode, the
// printer) before anything is written or printed. Its messages go to standard error.
// Returns orvane-cli's exit status: 0 done, 1 the PDF or the printing failed, 2 the job
// cannot be done as asked.
int orvane_print_labels_v3(void* session, const struct orvane_label_job_v3* job);

// Lists on standard output the label products of the installed template files (or of
// `template_file` when not null) whose brand, part or description contains `word` (null or
// empty: all), one a line. Returns orvane-cli's exit status.
int orvane_list_templates_v3(const char* template_file, const char* word);

// Ends the session of orvane_print_open_v3.
void orvane_print_close_v3(void* session);
}
