// The HTML Tidy options dialog.
#include "dlgTidyOpt.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Builds a dialog of option controls and leaves their values to the code that opens it. Create
// makes the window, then CreateControls fills it, and only after that is the dialog fitted to its
// content and centred. The check boxes are driven by boxBits, which gives for each grid position
// the option's bit number; that number then picks the label and the tooltip. Box goes the other
// way, from bit number to check box. The handlers here change nothing and pass their events on.
wxIMPLEMENT_DYNAMIC_CLASS(dlgTidyOpt, qmDialog);

namespace {

// The event table needs an id known at compile time for the one check box that has a handler; the
// other boxes take wxID_ANY.
constexpr int kTidyOptWrapJsteId = 10451;

// The tooltip of each option, by bit.
const char* const kTidyOptTips[qmHtmlTidySwitchCount] = {
    /* 0 */ "If set to yes, Tidy adds a meta element to the document head to indicate that the document has been "
            "tidied. Tidy does not add one when a meta element of its own is already present.",
    /* 1 */ "This option specifies if Tidy should generate a pretty printed version of the markup. Tidy will not "
            "generate one if it finds tags it does not know, or missing trailing quotes or '>' characters.",
    /* 2 */ "If set to yes, attribute values may be wrapped across lines for easier editing. This option can be set "
            "independently of wrap-scriptlets.",
    /* 3 */ "If set to yes, long string literals in script attributes may be wrapped across lines; Tidy then puts "
            "a backslash before the line break.",
    /* 4 */ "If set to no, this prevents lines from being wrapped within ASP pseudo elements, which look like: "
            "<% ... %>.",
    /* 5 */ "If set to no, this prevents lines from being wrapped within JSTE pseudo elements, which look like: "
            "<# ... #>. The default is yes.",
    /* 6 */ "If set to no, this prevents lines from being wrapped within PHP pseudo elements. The default is yes.",
    /* 7 */ "If set to yes, this ensures that whitespace characters within attribute values are passed through "
            "unchanged. The default is no.",
    /* 8 */ "If set to yes, Tidy indents block-level tags. The default is no. With auto Tidy decides for each tag "
            "whether its content is indented. Yes can expose layout bugs in some browsers.",
    /* 9 */ "If set to yes, each attribute will begin on a new line.",
    /* 10 */ "If set to yes, optional end-tags will be omitted when generating the pretty printed markup. This "
             "option is ignored if you are outputting to XML.",
    /* 11 */ "If set to yes, Tidy writes the output as extensible HTML, with a consistent doctype and namespace. "
             "Entities are written named or numeric as 'numeric-entities' says, and the case of tags and "
             "attributes is kept from the input.",
    /* 12 */ "Causes entities other than the basic XML 1.0 named entities to be written in the numeric rather than "
             "the named entity form.",
    /* 13 */ "If set to yes, double quote characters are written out as &quot; and the apostrophe as &#39;.",
    /* 14 */ "If set to yes, this causes non-breaking space characters to be written out as entities, rather than "
             "as the Unicode character value 160 (decimal).",
    /* 15 */ "If set to yes, this causes unadorned & characters to be written out as &amp;.",
    /* 16 */ "Causes tag names to be output in upper case. The default is no resulting in lowercase, except for XML "
             "input where the original case is preserved.",
    /* 17 */ "Upper attribute",
    /* 18 */ "If set to yes, this causes backslash characters \"\\\" in URLs to be replaced by forward slashes "
             "\"/\".",
    /* 19 */ "If set to yes, Tidy will output a line break before each <br> element.",
    /* 20 */ "If set to yes, Tidy replaces surplus presentational tags and attributes by style rules and "
             "structural markup.",
    /* 21 */ "If set to yes, causes Tidy to replace any occurrence of i by em and any occurrence of b by strong. In "
             "both cases, the attributes are preserved unchanged.",
    /* 22 */ "If set to yes, empty paragraphs will be discarded. If set to no, empty paragraphs are replaced by a "
             "pair of br elements as HTML4 precludes empty paragraphs.",
    /* 23 */ "If set to yes together with the clean option (see above), Tidy will discard font and center tags "
             "rather than creating the corresponding style rules.",
    /* 24 */ "If set to yes, text found directly in the body element is enclosed in a p element. This helps when "
             "style sheets are used.",
    /* 25 */ "If set to yes, text found directly in elements that allow mixed content but not inline text (such "
             "as blockquote) is enclosed in a p element.",
    /* 26 */ "If set to yes, this causes Tidy to replace unexpected hyphens with = characters when it comes across "
             "adjacent hyphens.",
    /* 27 */ "If set to yes, Tidy adds xml:space=\"preserve\" to the pre, style and script elements when it writes "
             "XML.",
    /* 28 */ "If set to yes, Tidy will write back the tidied markup to the same document it read from.",
    /* 29 */ "If set to no, warnings are suppressed. This can be useful when a few errors are hidden in a flurry of "
             "warnings.",
};

}  // namespace

// The index is the place in the grid and the value is the bit, so boxBits[3] = 19 puts option 19
// first in the second row of three. Each number from 0 to 29 must occur exactly once: a repeated
// one would show an option twice and leave another without a box, for which Box would return null.
const uint32_t dlgTidyOpt::boxBits[qmHtmlTidySwitchCount] = {0,  1,  2,  19, 3,  4,  5,  7,  6,  8,
                                                             9,  10, 11, 12, 13, 14, 15, 16, 17, 21,
                                                             23, 20, 22, 25, 27, 26, 29, 24, 28, 18};

// These entries are tried before those of qmDialog. As each handler skips its event, the search
// goes on afterwards and the usual OK and Cancel handling still runs.
wxBEGIN_EVENT_TABLE(dlgTidyOpt, qmDialog)
  EVT_CHECKBOX(kTidyOptWrapJsteId, dlgTidyOpt::OnCheckboxWrapJsteClick)
  EVT_BUTTON(wxID_OK, dlgTidyOpt::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgTidyOpt::OnCancelClick)
wxEND_EVENT_TABLE()

dlgTidyOpt::dlgTidyOpt(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style) {
  // Init has to come first, since it would wipe the control pointers that Create fills in. The
  // result of Create is not kept here; when it fails, the pointers are still null.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgTidyOpt::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                        long style) {
  // With this style, command events that nobody in the dialog consumes, the skipped ones included,
  // stop at the dialog and do not travel on to the parent window's handlers.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  // On failure there is no window to hold children, so the method leaves before any control is
  // made.
  if (!qmDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
  CreateControls();
  // The sizer is the one CreateControls installs, so this step must follow it. Fit replaces the
  // size passed in by the smallest one that shows all controls, and SetSizeHints makes that the
  // lower limit for resizing.
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  // Centring uses the window's current size, so it comes after Fit. It also overrides the position
  // passed in.
  Centre(wxBOTH);
  return true;
}

void dlgTidyOpt::Init() {
  // The loop variable is a reference to the pointer; a plain copy would leave the array untouched.
  for (wxCheckBox*& box : m_boxes) box = nullptr;
  m_wrap = m_altText = nullptr;
  m_encoding = m_docType = nullptr;
  m_emptyTags = m_blockTags = m_inlineTags = m_preTags = nullptr;
}

// Searches boxBits for the bit and returns the box at the same index. Box(19) finds 19 at index 3
// and gives m_boxes[3]. Before CreateControls has run, the result is null for a valid bit too.
wxCheckBox* dlgTidyOpt::Box(uint32_t bit) const {
  for (int i = 0; i < qmHtmlTidySwitchCount; ++i)
    if (boxBits[i] == bit) return m_boxes[i];
  return nullptr;
}

// Every control is a child of the dialog, which destroys it, and every sizer belongs to the dialog
// or to the sizer it is added to, so nothing is deleted by hand. The order of creation is also the
// order in which the Tab key visits the controls.
void dlgTidyOpt::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // A row count of 0 lets the sizer work out the rows itself: 30 boxes in 3 columns make 10 rows.
  auto* boxes = new wxFlexGridSizer(0, 3, 0, 0);
  for (int column = 0; column < 3; ++column) boxes->AddGrowableCol(column);
  top->Add(boxes, 0, wxEXPAND | wxALL, 5);
  for (int i = 0; i < qmHtmlTidySwitchCount; ++i) {
    const uint32_t bit = boxBits[i];
    // Bit 5 stands at index 6 of boxBits, so the seventh box gets the fixed id that the event
    // table listens to.
    const int id = bit == 5 ? kTidyOptWrapJsteId : wxID_ANY;
    // The label comes from a table, not from a literal, so it is translated at run time by
    // wxGetTranslation. Labels and tips are both indexed by bit, not by grid position; using i
    // here would mislabel the boxes from index 3 on.
    m_boxes[i] = new wxCheckBox(this, id, wxGetTranslation(qmHtmlTidySwitches[bit].label));
    m_boxes[i]->SetValue(false);
    m_boxes[i]->SetToolTip(wxGetTranslation(kTidyOptTips[bit]));
    boxes->Add(m_boxes[i], 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }

  // Cells fill from left to right, then downwards, so the order of the Add calls below decides the
  // layout: the two pair grids, the two halves of the rule, then rows of two labels followed by
  // rows of two fields.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(1);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);

  // A label with its control beside it, in a little grid of two columns whose controls stretch.
  const auto pairs = [](wxSizer* into) {
    auto* cell = new wxFlexGridSizer(0, 2, 0, 0);
    cell->AddGrowableCol(1);
    // The cell is handed over while still empty. That works because positions are computed only
    // when the dialog is laid out, after all controls are in.
    into->Add(cell, 0, wxEXPAND | wxALL, 0);
    return cell;
  };
  const auto label = [this](wxSizer* into, const wxString& text) {
    into->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };

  wxFlexGridSizer* left = pairs(grid);
  label(left, _("Wrap (chars):"));
  // The width is fixed at 50 and -1 leaves the height to the toolkit. The field starts empty and
  // has no validator, so whoever reads it gets whatever text was typed.
  m_wrap = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE);
  m_wrap->SetToolTip(_("This option specifies the right margin Tidy uses for line wrapping. Tidy tries to wrap "
                       "lines so that they do not exceed this length. The default is 66. Set wrap to zero if you "
                       "want to disable line wrapping."));
  left->Add(m_wrap, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  label(left, _("Alt-text::"));
  m_altText = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  m_altText->SetToolTip(_("This option specifies the default alt text Tidy uses for img elements when the alt "
                          "attribute is missing. USE WITH CARE, IT IS YOUR RESPONSIBILITY TO MAKE YOUR DOCUMENTS "
                          "ACCESSIBLE TO PEOPLE WHO CANNOT SEE THE IMAGES: THIS OPTION SUPPRESSES THE "
                          "ACCESSIBILITY WARNINGS."));
  left->Add(m_altText, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  wxFlexGridSizer* right = pairs(grid);
  label(right, _("Char-encoding:"));
  // The positions are 0 for raw, 1 for ascii and 2 for latin1 in every language, while the texts
  // shown may be translated. Unlike the doctype list, this one gets no selection here.
  wxArrayString encodings;
  encodings.Add(_("raw"));
  encodings.Add(_("ascii"));
  encodings.Add(_("latin1"));
  m_encoding = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, encodings);
  m_encoding->SetToolTip(_("This option specifies how Tidy treats characters above 127. With ascii Tidy accepts "
                           "Latin-1 values but writes entities for them; with raw Tidy writes values above 127 "
                           "without translating them into entities; with latin1 characters above 255 are written "
                           "as entities."));
  right->Add(m_encoding, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  label(right, _("Doctype:"));
  wxArrayString docTypes;
  // The entries keep the order of qmHtmlTidyDocTypes, so a selected position is also an index into
  // that array.
  for (const char* word : qmHtmlTidyDocTypes) docTypes.Add(wxGetTranslation(word));
  m_docType = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, docTypes);
  // The entries were translated when added, so the text to select must go through the same
  // translation to match one of them.
  m_docType->SetStringSelection(_("auto"));
  m_docType->SetToolTip(_("This option specifies the DOCTYPE declaration Tidy generates. With omit the output has "
                          "no DOCTYPE declaration; with auto (the default) Tidy uses an educated guess from the "
                          "content; with strict Tidy sets the DOCTYPE to the strict DTD; with loose (transitional) "
                          "to the transitional DTD."));
  right->Add(m_docType, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // A rule over the tag fields titled "New Tags", made of two halves.
  auto* ruleLeft = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(ruleLeft, 0, wxEXPAND | wxALL, 0);
  ruleLeft->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The border is only above and below, so that this word and the one opening the right column
  // stand close together and read as one title across the two cells.
  ruleLeft->Add(new wxStaticText(this, wxID_STATIC, _("New ")), 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
  auto* ruleRight = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(ruleRight, 0, wxEXPAND | wxALL, 0);
  ruleRight->Add(new wxStaticText(this, wxID_STATIC, _("Tags")), 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
  ruleRight->Add(new wxStaticLine(this, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Creates the field but does not place it; the caller must add the result to the grid at the
  // right moment.
  const auto tagField = [this](const wxString& tip) {
    auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    field->SetToolTip(tip);
    return field;
  };
  // Both labels are added before either field because one grid row holds the two captions and the
  // next row holds the two fields under them.
  label(grid, _("New-empty-tags:"));
  label(grid, _("New-blocklevel-tags:"));
  m_emptyTags = tagField(_("This option specifies new empty inline tags. It takes a space or comma separated list "
                           "of tag names. Unless you declare new tags, Tidy refuses to generate a tidied file if "
                           "the input includes previously unknown tags."));
  grid->Add(m_emptyTags, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_blockTags = tagField(_("This option specifies new block-level tags. It takes a space or comma separated list "
                           "of tag names. Unless you declare new tags, Tidy refuses to generate a tidied file if "
                           "the input includes previously unknown tags."));
  grid->Add(m_blockTags, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  label(grid, _("New-inline-tags:"));
  label(grid, _("New-pre-tags:"));
  m_inlineTags = tagField(_("This option specifies new non-empty inline tags. It takes a space or comma separated "
                            "list of tag names. Unless you declare new tags, Tidy refuses to generate a tidied file "
                            "if the input includes previously unknown tags."));
  grid->Add(m_inlineTags, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_preTags = tagField(_("This option specifies new tags that are to be processed in exactly the same way as the "
                         "pre element. It takes a space or comma separated list of tag names. Unless you declare "
                         "new tags, Tidy refuses to generate a tidied file if the input includes previously "
                         "unknown tags."));
  grid->Add(m_preTags, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // The sizer recognises the buttons by their standard ids and arranges them in the platform's
  // usual order. It does so in Realize, which must therefore come after the last AddButton.
  auto* buttons = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(this, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void dlgTidyOpt::OnCheckboxWrapJsteClick(wxCommandEvent& event) { event.Skip(); }

// Nothing is checked or stored on OK: the values stay in the controls, to be read from there.
void dlgTidyOpt::OnOkClick(wxCommandEvent& event) { event.Skip(); }

void dlgTidyOpt::OnCancelClick(wxCommandEvent& event) { event.Skip(); }
