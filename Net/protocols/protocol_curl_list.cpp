// Directory listings over the libcurl session: which folder, the received text cut into lines
// for the listing parsers, entries as items, size and time details, listing checksums, links.
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <wx/intl.h>

#include "NetPath.h"
#include "protocol_curl.h"
#include "protocol_util.h"

namespace kor {

namespace {

// Where the line from `from` ends: its first line feed, CR or NUL, looked for 16 bytes a step.
// [from, end) must hold a line feed.
const char* LineEndFrom(const char* from, const char* end) {
#ifdef __SSE2__
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  for (; end - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int ends = _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)), _mm_cmpeq_epi8(bytes, zero)));
    if (ends) return from + __builtin_ctz(static_cast<unsigned>(ends));
  }
#endif
  while (*from != '\n' && *from != '\r' && *from != '\0') ++from;
  return from;
}

// The parent of a Unix directory path, with a trailing "/" ("/" at the top).
wxString UnixParentDirectory(const wxString& directory) {
  wxString path = directory;
  while (path.length() > 1 && path.EndsWith("/")) path.RemoveLast();
  if (path.empty() || path == "/") return "/";
  const int slash = path.Find('/', true);
  if (slash <= 0) return "/";
  return path.Left(static_cast<size_t>(slash)) + "/";
}

}  // namespace

// Fills a new item in place (an item is eleven strings: moving one costs as much as filling it).
void NetProtocolCurl::FTPDirEntryToFileItem(const FTPDirEntry& entry, const ListingSettings& settings,
                                            FileItem& item) {
  item.accountId = settings.accountId;
  const int month = entry.month < 1 ? 0 : entry.month - 1;
  const int second = entry.second < 0 ? 0 : entry.second;
  if (entry.year > 0 && entry.day >= 1 && entry.day <= 31 && month <= 11) {
    const int fields[6] = {entry.year, month, entry.day, entry.hour, entry.minute, second};
    ListedTime& last = m_lastListedTime;
    if (!std::equal(std::begin(fields), std::end(fields), std::begin(last.fields))) {
      last.modified = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(entry.day),
                                 static_cast<wxDateTime::Month>(month), entry.year,
                                 static_cast<wxDateTime::wxDateTime_t>(entry.hour),
                                 static_cast<wxDateTime::wxDateTime_t>(entry.minute),
                                 static_cast<wxDateTime::wxDateTime_t>(second), 0);
      last.dateText = last.modified.IsValid() ? last.modified.FormatDate() : wxString();
      std::copy(std::begin(fields), std::end(fields), std::begin(last.fields));
    }
    item.modified = last.modified;
    item.dateText = last.dateText;
  }
  item.permissions = entry.permissions;
  item.size = entry.size;
  item.type = FileItemTypeFile;
  item.typeText = settings.fileText;
  if (entry.isDir) {
    item.type = FileItemTypeDirectory;
    item.typeText = settings.folderText;
  }
  if (entry.isLink) {
    item.type = FileItemTypeLink;
    item.typeText = settings.linkText;
  }
}

// The listing's column of the names or the sizes as the account sets it; -1, the parser's own
// column for the server type, where the account sets none. The account manager's fields start
// at -1, but an account never applied there holds no such key (its getter's 0 would be the first
// column: for a DOS listing, a name running from the date to the end of the line).
static int ListingColumn(const AccountFTP& account, const char* key) {
  wxString text;
  long long value = 0;
  if (!account.GetConfigValue(wxString::FromUTF8(key), text) || !ReadLeadingNumber(text, value) ||
      value < INT_MIN || value > INT_MAX)
    return -1;
  return static_cast<int>(value);
}

NetProtocolCurl::ListingSettings NetProtocolCurl::CurrentListingSettings() {
  AccountFTP* account = GetAccount();
  ListingSettings settings;
  settings.hasFilter = !account->GetDefaultLISTFilter().empty();
  settings.serverType = account->GetServerType();
  settings.nameIndex = ListingColumn(*account, kKeyNameIndex);
  settings.sizeIndex = ListingColumn(*account, kKeySizeIndex);
  settings.dateIndex = account->GetDateIndex();
  settings.fileText = _("File");
  settings.folderText = _("Folder");
  settings.linkText = _("Link");
  settings.accountId = account->GetAccountId();
  return settings;
}

void NetProtocolCurl::ParseListingLine(const char* line, size_t length, const ListingSettings& settings) {
  // Left as it is: the parser sets or clears every field.
  FTPDirEntry entry;
  const bool accepted = ParseLine(settings.hasFilter, m_firstListLine, settings.serverType, settings.nameIndex,
                                  settings.sizeIndex, settings.dateIndex, true, &entry, line, length, m_listState);
  if (accepted && strcmp(entry.name, ".") != 0 && strcmp(entry.name, "..") != 0) {
    // The name's text is made in its item's field (the items lie in the listing's blocks, the
    // names alone on the heap).
    m_fileItems.emplace_back();
    FileItem& item = m_fileItems.back();
    AssignTextFromServerBytes(item.name, entry.name, strlen(entry.name));
    FTPDirEntryToFileItem(entry, settings, item);
  }
  m_firstListLine = false;
}

void NetProtocolCurl::BeginListing() {
  m_firstListLine = true;
  m_fileItems.clear();
  m_listedNodes.Reset();
  m_listBytes.clear();
  m_listRemainder.clear();
  m_vmsPendingLine.clear();
  m_listState = ListingParseState();
  m_lastListedTime = ListedTime();
  m_listSettingsRead = false;
}

const NetProtocolCurl::ListingSettings& NetProtocolCurl::ListingSettingsOfThisListing() {
  if (!m_listSettingsRead) {
    m_listSettings = CurrentListingSettings();
    m_listSettingsRead = true;
  }
  return m_listSettings;
}

void NetProtocolCurl::ListEnd(const char* data, size_t length) {
  // Lines are cut from the bytes as received; a line split across blocks waits for its end.
  // Only that line is completed in a copy, from the head of the next block up to its first line
  // feed; the rest of a block is cut where it lies.
  if (!m_listBytes.empty()) {
    const void* lineFeed = length ? memchr(data, '\n', length) : nullptr;
    if (!lineFeed) {
      m_listBytes.append(data, length);
      return;
    }
    const size_t head = static_cast<size_t>(static_cast<const char*>(lineFeed) - data) + 1;
    m_listBytes.append(data, head);
    ParseListingLines(m_listBytes.data(), m_listBytes.size());
    m_listBytes.clear();
    data += head;
    length -= head;
  }
  const void* lastLineFeed = length ? memrchr(data, '\n', length) : nullptr;
  if (!lastLineFeed) {
    m_listBytes.assign(data, length);
    return;
  }
  const size_t complete = static_cast<size_t>(static_cast<const char*>(lastLineFeed) - data) + 1;
  ParseListingLines(data, complete);
  // What follows the last line end waits for the next block.
  m_listBytes.assign(data + complete, length - complete);
}

void NetProtocolCurl::ParseListingLines(const char* text, size_t complete) {
  const ListingSettings& settings = ListingSettingsOfThisListing();
  const ListedNodes::Scope listedNodes(m_listedNodes);
  const bool vms = settings.serverType == ServerTypeOpenVMS;
  // The next line as its start and length; line ends are CR, LF and NUL, empty lines are
  // dropped (a line feed ends the block).
  size_t next = 0;
  const auto nextLine = [text, complete, &next](size_t& start, size_t& count) {
    while (next < complete) {
      const size_t end = static_cast<size_t>(LineEndFrom(text + next, text + complete) - text);
      start = next;
      count = end - next;
      next = end + 1;
      if (count) return true;
    }
    return false;
  };
  std::string line;
  size_t start = 0, count = 0;
  while (nextLine(start, count)) {
    // A line holds no NUL (a NUL ends it): it is parsed where it lies.
    if (!vms) {
      ParseListingLine(text + start, count, settings);
      continue;
    }
    line.assign(text + start, count);
    if (!m_vmsPendingLine.empty()) {
      line = CurlBytes(m_vmsPendingLine) + line;
      m_vmsPendingLine.clear();
    } else {
      const size_t semicolon = line.find(';');
      if (semicolon != std::string::npos && line.find(' ', semicolon) == std::string::npos) {
        // An OpenVMS file name whose details follow on the next line.
        if (!nextLine(start, count)) {
          m_vmsPendingLine = TextFromServerBytes(line.data(), line.size());
          break;
        }
        line.append(text + start, count);
      }
    }
    ParseListingLine(line.c_str(), strlen(line.c_str()), settings);
  }
}

bool NetProtocolCurl::ListStart(const wxString& directory, const wxString& name, const wxString& filter, bool initial) {
  if (!DoConnectionSetup(false)) return false;
  wxString target;
  if (directory.empty() && name.empty() && !m_currentDirectory.empty()) {
    target = m_currentDirectory;
  } else if (name != "..") {
    target = BuildPathFromParts(GetAccount()->GetServerType(), directory, name, true);
  } else if (IsSFTP()) {
    target = directory.empty() || directory == "/" || directory == "//" ? wxString("/") : UnixParentDirectory(directory);
  } else {
    // From the directory the server is in: up one, then ask where that is.
    AccountFTP* account = GetAccount();
    Curl().easy_setopt(m_curl, CURLOPT_URL, CurlBytes(BuildURL(account->GetHostName(), account->GetPort(),
                                                            m_currentDirectory, true)).c_str());
    if (m_quoteList) Curl().slist_free_all(m_quoteList);
    m_quoteList = nullptr;
    SetQuoteOption(CURLOPT_QUOTE, {FTP_CMD_CWD + " ..", FTP_CMD_PWD});
    Curl().easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    m_curlResult = Perform();
    FinishOperation(wxString());
    if (m_curlResult != CURLE_OK) {
      m_message = _("Unable to change directory. ") + m_message;
      return false;
    }
    target = m_currentDirectory;
  }
  return ListStart(target, filter, initial);
}

bool NetProtocolCurl::ListStart(const wxString& path, const wxString& filter, bool initial) {
  const int outerCommand = m_command;
  m_command = NetCmdList;
  if (!DoConnectionSetup(false)) {
    m_command = outerCommand == NetCmdList ? NetCmdIdle : outerCommand;
    return false;
  }
  AccountFTP* account = GetAccount();
  const bool sftp = IsSFTP();
  wxString directory;
  if (initial) {
    directory = account->GetInitialDirectory();
    if (directory.empty() && sftp) directory = "/~/";
  } else {
    directory = path;
    if (directory.empty()) directory = sftp ? wxString("/~/") : m_currentDirectory;
  }
  if (RefuseUnsafeText(directory) || RefuseUnsafeText(filter)) {
    m_command = outerCommand == NetCmdList ? NetCmdIdle : outerCommand;
    return false;
  }
  m_url = BuildURL(account->GetHostName(), account->GetPort(), directory, true);
  Curl().easy_setopt(m_curl, CURLOPT_URL, CurlBytes(m_url).c_str());
  AddToLog(m_url);
  BeginListing();

  if (m_quoteList) Curl().slist_free_all(m_quoteList);
  m_quoteList = nullptr;
  struct curl_slist* after = nullptr;
  if (sftp) {
    SetQuoteOption(CURLOPT_QUOTE, {SFTP_CMD_PWD});
  } else {
    after = Curl().slist_append(after, CurlBytes(FTP_CMD_PWD).c_str());
    Curl().easy_setopt(m_curl, CURLOPT_POSTQUOTE, after);
  }
  wxString arguments = filter.empty() ? account->GetDefaultLISTFilter() : filter;
  if (!sftp && !arguments.empty()) {
    Curl().easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, CurlBytes("LIST " + arguments).c_str());
  } else {
    Curl().easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
  }
  m_errorBuffer[0] = '\0';
  m_curlResult = Perform();
  // A last line without a line feed belongs to this listing.
  if (!m_listBytes.empty()) {
    std::string rest;
    rest.swap(m_listBytes);
    rest += "\n";
    ListEnd(rest.data(), rest.size());
  }
  if (!m_vmsPendingLine.empty()) {
    const std::string pending = CurlBytes(m_vmsPendingLine);
    ParseListingLine(pending.c_str(), strlen(pending.c_str()), ListingSettingsOfThisListing());
    m_vmsPendingLine.clear();
  }
  Curl().easy_setopt(m_curl, CURLOPT_POSTQUOTE, nullptr);
  if (after) Curl().slist_free_all(after);
  FinishOperation(_("Directory listing completed successfully."));

  bool listed = m_curlResult == CURLE_OK;
  long code = 0;
  if (!listed && m_curlResult == CURLE_PARTIAL_FILE && account->GetServerType() == ServerTypeOpenVMS &&
      Curl().easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code == 550) {
    const wxString message = m_message;
    RunCommands({FTP_CMD_PWD});
    FinishOperation(wxString());
    m_message = message;
    listed = true;
  }
  if (listed && !sftp && (account->GetUsingMDTMAndSIZE() || m_queryDetails)) {
    const wxString listMessage = m_message;
    m_commandUrlDirectory = m_currentDirectory;
    m_commandUrl = BuildURL(account->GetHostName(), account->GetPort(), m_currentDirectory, true);
    QueryListedDetails();
    m_commandUrl.clear();
    m_commandUrlDirectory.clear();
    // The queries worked against the listed folder's URL; the listing's message stands.
    Curl().easy_setopt(m_curl, CURLOPT_URL, CurlBytes(m_url).c_str());
    m_message = listMessage;
  }
  if (listed) m_curlResult = CURLE_OK;
  m_command = outerCommand == NetCmdList ? NetCmdIdle : outerCommand;
  return listed;
}

namespace {

// How many size and time queries go in one transfer: each still waits for its reply, but the
// transfer's own set-up and end are paid once for all of them.
constexpr size_t kDetailQueriesPerTransfer = 100;

}  // namespace

// Each file's size and each entry's time, in the listing's order, as if asked one by one: a
// command the server has not yet answered once is sent alone, so that a server that refuses SIZE
// or MDTM is sent it once; after that the queries go in transfers of several.
void NetProtocolCurl::QueryListedDetails() {
  DetailQueries queries;
  for (FileItem& item : m_fileItems) {
    if (item.type != FileItemTypeDirectory && item.type != FileItemTypeFile) continue;
    if (item.type == FileItemTypeFile && !queries.sizeUnsupported) AskDetail(queries, item, true);
    if (!queries.timeUnsupported) AskDetail(queries, item, false);
  }
  RunDetailQueries(queries);
}

void NetProtocolCurl::AskDetail(DetailQueries& queries, FileItem& item, bool size) {
  if (!(size ? queries.sizeKnown : queries.timeKnown)) {
    RunDetailQueries(queries);
    AskDetailAlone(queries, {&item, size, false});
    return;
  }
  // A name that cannot be sent is kept in its place unsent, as a query alone refuses it.
  queries.pending.push_back({&item, size, RefuseUnsafeText(item.name)});
  if (queries.pending.size() >= kDetailQueriesPerTransfer) RunDetailQueries(queries);
}

void NetProtocolCurl::AskDetailAlone(DetailQueries& queries, const DetailQuery& query) {
  FileItem& item = *query.item;
  bool unsupported = false;
  if (query.size) {
    if (queries.sizeUnsupported) return;
    long long size = 0;
    if (GetSize(item.name, size, unsupported)) item.size = size;
  } else {
    if (queries.timeUnsupported) return;
    wxDateTime modified;
    if (GetDateTime(item.name, modified, unsupported)) SetQueriedTime(queries, item, modified);
  }
  // A reply that is not a refusal of the command shows the server knows it.
  const bool answered = m_curlResult == CURLE_OK || m_curlResult == CURLE_QUOTE_ERROR;
  bool& refusedCommand = query.size ? queries.sizeUnsupported : queries.timeUnsupported;
  bool& known = query.size ? queries.sizeKnown : queries.timeKnown;
  if (unsupported) {
    refusedCommand = true;
  } else if (answered) {
    known = true;
  }
}

void NetProtocolCurl::RunDetailQueries(DetailQueries& queries) {
  if (queries.pending.empty()) return;
  std::vector<DetailQuery> batch;
  batch.swap(queries.pending);
  // A "*" lets libcurl go on after a refused query (a folder's SIZE, a file gone since the
  // listing); the server sees the same commands as when each goes alone.
  std::vector<wxString> lines;
  lines.reserve(batch.size());
  for (const DetailQuery& query : batch) {
    if (!query.refused) lines.push_back(wxS("*") + (query.size ? FTP_CMD_SIZE : FTP_CMD_MDTM) + wxS(" ") + query.item->name);
  }
  if (lines.empty() || !DoConnectionSetup(false)) {
    for (const DetailQuery& query : batch) AskDetailAlone(queries, query);
    return;
  }
  std::vector<DetailReply> replies;
  replies.reserve(batch.size());
  m_detailReplies = &replies;
  m_detailSlotOpen = false;
  RunCommands(lines);
  m_detailReplies = nullptr;
  m_detailSlotOpen = false;
  FinishOperation(wxString());
  size_t sent = 0;
  for (size_t i = 0; i < batch.size(); ++i) {
    const DetailQuery& query = batch[i];
    if (!query.refused && (sent >= replies.size() || !replies[sent].answered)) {
      // The transfer ended before this reply (a lost connection): the rest go alone, as they
      // would have gone without the others.
      for (; i < batch.size(); ++i) AskDetailAlone(queries, batch[i]);
      break;
    }
    bool& unsupported = query.size ? queries.sizeUnsupported : queries.timeUnsupported;
    // After a refusal of the command, alone it would not have been sent.
    if (unsupported) {
      if (!query.refused) ++sent;
      continue;
    }
    if (query.size) m_itemName = query.item->name;
    if (query.refused) continue;
    const DetailReply& reply = replies[sent++];
    if (query.size) {
      m_sizeReply = reply.text;
    } else {
      m_timeReply = reply.text;
    }
    if (reply.code == 500 || reply.code == 502) {
      unsupported = true;
      continue;
    }
    if (reply.code >= 400) continue;
    FileItem& item = *query.item;
    if (query.size) {
      long long size = 0;
      if (ReadLeadingNumber(reply.text, size)) item.size = size;
    } else {
      wxDateTime modified;
      if (TimeOfMdtmReply(reply.text, modified)) SetQueriedTime(queries, item, modified);
    }
  }
}

// Entries of a folder often share their time (files written together): its date text is made
// once and shared by them.
void NetProtocolCurl::SetQueriedTime(DetailQueries& queries, FileItem& item, const wxDateTime& modified) {
  if (queries.lastDateText.empty() || modified.GetValue() != queries.lastTime.GetValue()) {
    queries.lastTime = modified;
    queries.lastDateText = modified.FormatDate();
  }
  item.modified = modified;
  item.dateText = queries.lastDateText;
}

bool NetProtocolCurl::ListCRCStart(const wxString& path, int kind, int& algorithm) {
  if (path.empty() || m_fileItems.empty() || !(kind == 2 || (kind == 3 && algorithm > 0))) return false;
  bool result = false;
  for (FileItem& item : m_fileItems) {
    if (item.skipChecksum || item.type != FileItemTypeFile || item.size <= 0) continue;
    if (kind == 2) {
      algorithm = 0;
      for (int candidate : {1, 2, 4, 8}) algorithm |= FileRemoteCRCStart(path, item.name, 2, candidate) ? candidate : 0;
      return true;
    }
    m_checksumReply.clear();
    if (FileRemoteCRCStart(path, item.name, 3, algorithm)) {
      item.checksum = m_checksumReply;
      result = true;
    }
  }
  return result;
}

bool NetProtocolCurl::LinkOpenStart(const wxString& directory, const wxString& name, wxString localPath,
                                    bool noDownload) {
  m_command = NetCmdLinkOpen;
  if (!DoConnectionSetup(false)) {
    m_command = NetCmdIdle;
    return false;
  }
  m_linkType = GetLinkType(directory, name);
  if (m_linkType == FileItemTypeLinkFile && !noDownload) FileDownloadStart(directory, name, localPath, nullptr);
  m_command = NetCmdIdle;
  return true;
}

}  // namespace kor
