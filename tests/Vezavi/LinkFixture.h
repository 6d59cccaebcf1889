// What the link tests share: documents with links at known places, opened
// in the viewer with the link selection server and the link tool, and an
// independent reading of the saved result (qpdf).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Ui/Tool/CAnnotTool.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/view_progress.h"
#include "host/view_selection.h"
#include "host/view_tools.h"

namespace linktest {

// A page-space rectangle in points: left, bottom, right, top.
struct Box {
    double left, bottom, right, top;
};

inline host::ASFixedRect Fixed(const Box& box)
{
    return {host::fixedFromDouble(box.left), host::fixedFromDouble(box.top), host::fixedFromDouble(box.right),
            host::fixedFromDouble(box.bottom)};
}

inline Box Points(const host::ASFixedRect& rect)
{
    return {host::fixedToDouble(rect.left), host::fixedToDouble(rect.bottom), host::fixedToDouble(rect.right),
            host::fixedToDouble(rect.top)};
}

// A link as qpdf reads it from a saved file.
struct ReadLink {
    std::vector<double> rect; // [left bottom right top]
    std::string subtype;
    // The 0-based page its GoTo destination names (explicit or named, -1
    // when it resolves to no page of the file).
    int targetPage = -1;
    std::string uri;
    std::vector<double> color;
    double borderWidth = -1;
};

// The links (and widgets) of every page of a saved PDF, by page.
std::vector<std::vector<ReadLink>> readLinks(const std::string& path);

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a file in the viewer as the front document.
    host::AVDoc* open(const std::string& path);
    // A document of `pages` pages (with `rotation`) whose first page holds
    // links at `boxes`, each to page 2 (or to the page of its index when
    // there are more pages).
    host::AVDoc* openWithLinks(const std::vector<Box>& boxes, int pages = 3, int rotation = 0);
    // The annotations of a page.
    std::vector<host::PDAnnot> annotsOn(host::AVDoc* doc, int page);
    // The device point at a page-space point of the page shown.
    host::AVDevPoint device(host::AVDoc* doc, double x, double y);
    // Saves the document into the scratch folder and answers the path.
    std::string save(host::AVDoc* doc, const std::string& name);
    // Runs the link batch command `command` with `params` over a copy of
    // `source` as a batch sequence does (every page, no viewer), saves it as
    // `name` in the scratch folder and answers the path.
    std::string runLinkCommand(const char* command, const host::ASCab& params, const std::string& source,
                               const std::string& name);

    testsupport::ScratchFolder folder;
    std::unique_ptr<CAnnotTool> tool;
    static std::unique_ptr<CAnnotSelectionServer> server;
};

} // namespace linktest
