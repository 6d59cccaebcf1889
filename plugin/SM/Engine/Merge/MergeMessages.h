// What the merge tells the user: progress labels, alerts and the texts of
// the file-adding warning. Texts with %s or %d are formats.
#pragma once

namespace MergeMessages {

// ---- Progress ------------------------------------------------------------
inline constexpr const char* kMergingFiles = "Merging Files...";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kAddingFiles = "Adding Files to List...";
inline constexpr const char* kLookingForFiles = "Looking for Files...";

// ---- The end of a merge --------------------------------------------------
inline constexpr const char* kMergeSucceeded = "The files have been successfully merged.";
inline constexpr const char* kMergeFailed = "There was an error in merging the files.";
inline constexpr const char* kMergeFailedButton = "Ok";
// A merge that went on after pages could not be inserted, or a control file
// whose run stopped or left outputs unwritten: what became of each output
// follows, one line each.
inline constexpr const char* kMergeIncomplete = "The merge did not complete. What became of each file:";
// A control file's run the user stopped: the outputs written before the
// stop stay whole; the one being built and those after it are not written.
inline constexpr const char* kMergeCancelled = "The merge was cancelled. What became of each file:";
inline constexpr const char* kOutputWritten = "%s: written";
inline constexpr const char* kOutputOtherwise = "%s: %s";
// How an output that did not come out as asked ended, before the reason.
inline constexpr const char* kWrittenIncomplete = "written, but incomplete: ";
inline constexpr const char* kNotWritten = "not written: ";
// The output being built when the user stopped the run.
inline constexpr const char* kNotWrittenOnStop = "not written";
inline constexpr const char* kNoPages = "no pages";
// An output line after the one the run stopped at.
inline constexpr const char* kNotMadeAfterStop = "not made: the run stopped at %s";
inline constexpr const char* kOneOfTheInputs = "it is one of the files being merged";
// Pages of input lines before the first output line, or after an output
// line that names no file.
inline constexpr const char* kPagesWithoutTarget = "Pages listed without a target file: not written";
inline constexpr const char* kCancelled = "cancelled";
inline constexpr const char* kPagesNotInserted = "Pages of '%s' could not be inserted.";
// Links of the merged pages that led to pages not merged: left out.
inline constexpr const char* kOneLinkLeftOut = "1 link led to a page that was not merged; it was left out.";
inline constexpr const char* kLinksLeftOut = "%d links led to pages that were not merged; they were left out.";

// ---- Inputs --------------------------------------------------------------
inline constexpr const char* kFileDoesNotExist = "The file '%s' doesn't exist.";
inline constexpr const char* kFileMalformed = "The file '%s' is malformed.";
// A path that is there but no file to read (a folder, a device, a pipe):
// the name, then why.
inline constexpr const char* kNotAFile = "'%s' %s; only PDF files can be merged.";
inline constexpr const char* kFileEncrypted = "The file '%s' is encrypted. Only files that are not encrypted can be merged.";
// A file whose security forbids what merging does with its pages.
inline constexpr const char* kMergeNotPermitted =
    "The security of the file '%s' does not permit assembling, copying or extracting its pages; it cannot be merged.";
inline constexpr const char* kCannotConvert = "It is not possible to convert the document to the PDF";

// ---- Control files -------------------------------------------------------
inline constexpr const char* kControlFileMalformed =
    "Control file is malformed. Please view Tolvek PDF Orvindale user guide for more information on control files.";
inline constexpr const char* kTargetCannotBeSaved = "The target file cannot be saved.";
// An output the control file names among its own inputs, or the control
// file itself, is never written over.
inline constexpr const char* kTargetIsAnInput = "The target file '%s' is one of the files being merged; it was not written.";
// An output whose name is taken: a control file never writes over a file.
inline constexpr const char* kTargetExists = "The target file '%s' already exists; it was not written.";
inline constexpr const char* kAlreadyExists = "the file already exists";
// An output line followed by no page.
inline constexpr const char* kTargetWithoutPages = "The target file '%s' would have no pages; it was not written.";
inline constexpr const char* kControlFileSummary =
    "You have selected to merge using a control file.\n\r%d PDFs will be merged to create %d individual PDFs.";

// ---- The control-file reader ---------------------------------------------
inline constexpr const char* kReadError = "Error reading from file.  ID=%d";
inline constexpr const char* kPositionError = "Error getting file position";

// ---- Adding files --------------------------------------------------------
inline constexpr const char* kAddFilesTitle = "Add Files to Merge";
inline constexpr const char* kEncryptedFiles =
    "One or more of the selected files is encrypted. Only files that are not encrypted can be merged.";
// Files refused for another reason than their security: each is listed
// with what the host said of it.
inline constexpr const char* kUnreadableFiles =
    "One or more of the selected files cannot be read. Only files that can be read can be merged.";
inline constexpr const char* kViewFilesButton = "View Files...";
inline constexpr const char* kOkButton = "OK";
inline constexpr const char* kFilesFailedTitle = "Files failed to Add";
inline constexpr const char* kFailedPathSeparator = "\n\r";

// ---- The merge dialog ---------------------------------------------------
inline constexpr const char* kMergeNeedsTwoFiles = "Add at least two files, or choose a control file, to merge.";

// ---- The options dialog ---------------------------------------------------
inline constexpr const char* kPageRangeMustContainNumbers = "The page range must contain numbers";
// A page text that does not fit the entry (1023 bytes of UTF-8).
inline constexpr const char* kPageTextTooLong = "The page range is too long.";

// ---- The entry's page setters ---------------------------------------------
inline constexpr const char* kStartPageBelowOne = "The start page must be greater than or equal to one.";
inline constexpr const char* kStartPageBeyondDocument = "The start page is greater than the number of pages in the document.";
inline constexpr const char* kEndPageBelowOne = "The end page must be greater than or equal to one.";
inline constexpr const char* kEndPageBeyondDocument = "The end page is greater than the number of pages in the document.";

// ---- The log ----------------------------------------------------------------
inline constexpr const char* kLogCategory = "CAMerge";

} // namespace MergeMessages
