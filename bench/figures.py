# The figures bench/run measures and prints, in the order of the README's performance table. Each row
# names a benchmark program, what the figure says, the benchmark case measured and the case it is
# compared with (its baseline, measured in the same run), and the goal the comparison has to meet.
#
# A case is the start of a Google Benchmark run name ("BM_OpenJob/100/0" runs "BM_OpenJob/100/0/real_time").
# Times are CPU times, except for cases that measure real or manual time. metric names a counter instead
# of the time ("items_per_second", "bytes_per_second" or one of the program's own); unit names what an
# item is. The ratio says how many times the figure costs its baseline: a time or a counter such as
# memory divided by the baseline's, a rate the other way round.
#
# Add a row when a benchmark is added; bench/run builds the programs the rows name.

from dataclasses import dataclass
from typing import Optional


@dataclass(frozen=True)
class Ratio:
    """The figure costs at most `limit` times its baseline."""
    limit: float

    def met(self, figure, baseline, ratio):
        return ratio <= self.limit

    def __str__(self):
        return f'≤ {self.limit:g}x'


@dataclass(frozen=True)
class Within:
    """The figure exceeds its baseline by at most `limit` (in the figure's unit)."""
    limit: float

    def met(self, figure, baseline, ratio):
        return figure - baseline <= self.limit

    def __str__(self):
        return f'+{self.limit:g} at most'


@dataclass(frozen=True)
class AtLeast:
    """The figure itself reaches `limit` (in the figure's unit)."""
    limit: float

    def met(self, figure, baseline, ratio):
        return figure >= self.limit

    def __str__(self):
        return f'≥ {self.limit:,g}'


@dataclass(frozen=True)
class AtMost:
    """The figure itself stays within `limit` (in the figure's unit)."""
    limit: float

    def met(self, figure, baseline, ratio):
        return figure <= self.limit

    def __str__(self):
        return f'≤ {self.limit:,g}'


@dataclass(frozen=True)
class Row:
    program: str
    figure: str
    case: str
    baseline: Optional[str] = None
    goal: Optional[object] = None
    metric: str = 'time'
    unit: str = ''


ROWS = [
    # Code pages (bench_code_tables)
    Row('bench_code_tables', 'GB→BIG5 over 10 MB of mixed text: table converter vs raw iconv 936→950//IGNORE',
        'BM_TableGbToBig5', 'BM_RawIconvGbToBig5', Ratio(1.0), metric='bytes_per_second'),
    Row('bench_code_tables', 'BIG5→GB over 10 MB: table converter vs raw iconv 950→936//IGNORE',
        'BM_TableBig5ToGb', 'BM_RawIconvBig5ToGb', Ratio(1.0), metric='bytes_per_second'),
    Row('bench_code_tables', '`WideToMultiByte` to 950 of the same text (characters BIG5 lacks) vs raw iconv '
        'of the wide text', 'BM_WideToMultiByte/950', 'BM_RawIconvWideTo/950', Ratio(1.5),
        metric='bytes_per_second'),
    Row('bench_code_tables', '`WideToMultiByte` to 936 vs raw iconv', 'BM_WideToMultiByte/936',
        'BM_RawIconvWideTo/936', Ratio(1.5), metric='bytes_per_second'),
    # The data layer (bench_db)
    Row('bench_db', 'open a client dataset, first packet of 1,000 rows: provider of 1,000,000 vs 1,000 rows',
        'BM_OpenFirstPacket/1000000', 'BM_OpenFirstPacket/1000'),
    Row('bench_db', '`FindKey` on an index over 100,000 fetched rows vs `std::lower_bound` over the codes',
        'BM_FindKey/100000', 'BM_BaselineLowerBound/100000', Ratio(3)),
    Row('bench_db', '`FindKey` over 1,000 fetched rows (logarithmic)', 'BM_FindKey/1000'),
    Row('bench_db', '`Locate` over 100,000 fetched rows vs `std::find` over the codes', 'BM_Locate/100000',
        'BM_BaselineFind/100000', Ratio(3)),
    Row('bench_db', 'append and post 100,000 rows, then build the delta, vs a vector of rows',
        'BM_AppendPostAndBuildDelta/100000', 'BM_BaselineVectorOfRows/100000', Ratio(3),
        metric='items_per_second', unit='rows'),
    Row('bench_db', 'the same: bytes per row at peak', 'BM_AppendPostAndBuildDelta/100000',
        goal=AtMost(400), metric='peak_bytes_per_row', unit='bytes'),
    # Quick locate (bench_quick_locate)
    Row('bench_quick_locate', 'quick locate, a whole forward search finding nothing over 100,000 rows, '
        'plain vs a loop reading each row\'s shown text', 'BM_LocateWholeForwardSearch/0/0',
        'BM_BaselineReadAndTest'),
    Row('bench_quick_locate', 'the same, smart matching', 'BM_LocateWholeForwardSearch/1/0',
        'BM_BaselineReadAndTest'),
    Row('bench_quick_locate', 'the same, plain, with letters to upper-case', 'BM_LocateWholeForwardSearch/0/1',
        'BM_BaselineReadAndTest'),
    # The server (bench_server_query, bench_server_apply, bench_record_history, bench_remote_fetch,
    # bench_postgres_saves)
    Row('bench_server_query', 'first 40 rows of 1,000,000 in CMSMR, indexed condition: server vs plain sqlite3 '
        '(both keep the compiled statement)', 'ServerFirstPacket/Indexed', 'RawFirstPacket/Indexed', Ratio(1.3)),
    Row('bench_server_query', 'first 40 rows of 1,000,000 in CMSMR, no condition: server vs plain sqlite3',
        'ServerFirstPacket/Unrestricted', 'RawFirstPacket/Unrestricted', Ratio(1.3)),
    Row('bench_server_apply', 'apply a delta changing 1 row through the remote data module vs the plain UPDATE',
        'ModuleChanges/1', 'RawChanges/1', metric='items_per_second', unit='rows'),
    Row('bench_server_apply', 'apply a delta changing 1,000 rows vs the plain UPDATEs', 'ModuleChanges/1000',
        'RawChanges/1000', Ratio(2), metric='items_per_second', unit='rows'),
    Row('bench_server_apply', 'apply a delta inserting 1 row', 'ModuleInserts/1', metric='items_per_second',
        unit='rows'),
    Row('bench_server_apply', 'apply a delta inserting 1,000 rows', 'ModuleInserts/1000',
        metric='items_per_second', unit='rows'),
    Row('bench_record_history', 'GetHistory of a record of 20 entries among 1,000,000 history entries vs '
        'among 1,000', 'BM_RecordHistory/1000000', 'BM_RecordHistory/1000', Ratio(1.1)),
    Row('bench_remote_fetch', 'first packet of 40 rows of the job\'s provider: from `appserverd` over TLS on '
        'the loopback vs in process', 'BM_FirstPacketOverTls', 'BM_FirstPacketInProcess'),
    Row('bench_postgres_saves', '50 clients saving at once through `appserverd` on PostgreSQL vs 50 raw libpq '
        'transactions saving the same rows', 'BM_FiftyClientsSaveThroughAppserverd', 'BM_FiftyRawLibpqUpdates',
        Ratio(2.0), metric='items_per_second', unit='saves'),
    # The language layer (bench_language_file)
    Row('bench_language_file', 'apply a language file to a form of 300 components vs setting the captions',
        'BM_ApplyLanguageFile', 'BM_BaselineSetCaptionsDirectly'),
    # The job (bench_job; each case in a process of its own, so that its peak memory is its own)
    Row('bench_job', 'open the job module (GetController to the form shown, headless), CMSMR of '
        '1,000,000 vs 100 rows', 'BM_OpenJob/1000000/0', 'BM_OpenJob/100/0', Ratio(1.1)),
    Row('bench_job', 'the same: peak memory', 'BM_OpenJob/1000000/0', 'BM_OpenJob/100/0', Within(2),
        metric='peak_rss_MiB', unit='MiB'),
    Row('bench_job', 'open the job on 1,000,000 rows, colour management on vs off', 'BM_OpenJob/1000000/1',
        'BM_OpenJob/1000000/0'),
    Row('bench_job', 'recompute a user-defined field after a change of its source', 'BM_RecomputeUserField'),
    Row('bench_job', 'add and save codes through the job\'s keys (F5, type, Enter; keep adding), 100 codes',
        'BM_AddCodes/100', goal=AtLeast(2420), metric='items_per_second', unit='codes'),
    Row('bench_job', 'the same, 1,000 codes', 'BM_AddCodes/1000', goal=AtLeast(2360), metric='items_per_second',
        unit='codes'),
    Row('bench_job', 'the same, 1,000 codes, with the record history vs without it', 'BM_AddCodes/1000',
        'BM_AddCodesWithoutHistory/1000', Ratio(1.11), metric='items_per_second', unit='codes'),
    Row('bench_job', 'a 包含 (contains) query on MR003 over 1,000,000 rows: F6 to the first packet through '
        'the form vs the same SELECT in plain sqlite3', 'QueryContains/FirstPacket', 'QueryContains/Sqlite3'),
    Row('bench_job', 'the same, the whole command: F6 to the first screen with input possible vs the plain '
        'SELECT\'s first packet', 'QueryContains/Command', 'QueryContains/Sqlite3', Ratio(1.2)),
    Row('bench_job', 'the same, F6 to the record counter\'s count, asked after the first screen',
        'QueryContains/Counted'),
    # Export (bench_export)
    Row('bench_export', 'export with formats, 100,000 rows × 6 columns, through the data module and the '
        'spreadsheet engine vs the same cells straight through libxlsxwriter', 'BM_ExportWithFormats',
        'BM_LibxlsxwriterDirect', Ratio(1.5)),
    Row('bench_export', 'the same: peak memory', 'BM_ExportWithFormats', 'BM_LibxlsxwriterDirect',
        metric='peak_rss_MiB', unit='MiB'),
    Row('bench_export', 'the same export in the Qt view (offscreen) with the progress window shown vs without',
        'BM_ExportWithFormatsAndProgress', 'BM_ExportWithFormatsInQtView', Ratio(1.05)),
    Row('bench_export', 'the same export after a query', 'BM_ExportWithFormatsAfterQuery'),
    # Print (bench_print)
    Row('bench_print', 'print the query result as a list through the job, 100,000 rows to PDF (headless, the Qt '
        'print backend) vs the job\'s export with formats of the same rows', 'BM_PrintList/100000',
        'BM_ExportList/100000', Ratio(2)),
    Row('bench_print', 'the same: peak memory', 'BM_PrintList/100000', 'BM_ExportList/100000', Ratio(1.2),
        metric='peak_rss_MiB', unit='MiB'),
    # Import (bench_import)
    Row('bench_import', 'import 100,000 codes from an `.xlsx` in add mode (read, check, apply in batches of '
        '1,000 through the window\'s engine) vs the same rows as 100 insert deltas of 1,000 through the remote '
        'data module', 'BM_ImportXlsx/100000/0', 'BM_ApplyDeltas/100000', Ratio(1.5)),
    Row('bench_import', 'the same without applying: reading and checking every row (`qvtool import --dry-run`)',
        'BM_ImportXlsx/100000/1'),
    Row('bench_import', 'the window\'s preview of that file: from the click on 读取 to the first screen of checked '
        'rows (process CPU time)', 'BM_PreviewFirstScreen/100000', goal=AtMost(500)),
    Row('bench_import', 'the same: bytes per row at peak (a dataset: `bench_db`\'s 1,106)', 'BM_ImportXlsx/100000/1',
        goal=AtMost(2212), metric='bytes_per_row', unit='bytes'),
    Row('bench_import', 'the XML import of the shell\'s mode 13, 20,000 codes as a document of records through the '
        'window, headless, vs the spreadsheet import of the same codes', 'BM_ImportXml/20000',
        'BM_ImportXlsx/20000/0', Ratio(2)),
    Row('bench_export', 'export without formats (BIFF8 `.xls`), 100,000 rows × 6 columns', 'BM_ExportToXls',
        metric='rows_per_s', unit='rows'),
    # The job in a browser (bench_web: the web host over the loopback, without a browser's drawing)
    Row('bench_web', 'key press (a character or Backspace in a field) to the update showing it, one session '
        'on the loopback: p50', 'BM_KeyToScreen', metric='p50_ms', unit='ms'),
    Row('bench_web', 'the same: p99', 'BM_KeyToScreen', goal=AtMost(50), metric='p99_ms', unit='ms'),
    Row('bench_web', 'the same per action with 50 sessions acting at once: p50', 'BM_Sessions/50', metric='p50_ms',
        unit='ms'),
    Row('bench_web', 'the same: p99', 'BM_Sessions/50', goal=AtMost(100), metric='p99_ms', unit='ms'),
    Row('bench_web', 'peak memory of a session\'s worker from its main window to the job open vs a helm process '
        'with the job open',
        'BM_WorkerMemory', 'BM_HelmMemory', Ratio(1.5), metric='peak_MiB', unit='MiB'),
    Row('bench_web', 'bytes to open the job: the page (gzip) and the updates (permessage-deflate)', 'BM_BytesToOpen',
        goal=AtMost(300), metric='compressed_KB', unit='KB'),
    Row('bench_web', 'the same uncompressed', 'BM_BytesToOpen', metric='plain_KB', unit='KB'),
    # The job in a browser with its drawing (bench_browser: headless Chromium over the DevTools protocol)
    Row('bench_browser', 'key press (a character or Backspace in a field of a new record) to the changed screen in '
        'headless Chromium, from the driver\'s dispatch to the frame drawn: p50', 'BM_KeyToPaint', metric='p50_ms',
        unit='ms'),
    Row('bench_browser', 'the same: p99', 'BM_KeyToPaint', goal=AtMost(50), metric='p99_ms', unit='ms'),
    Row('bench_browser', 'the same in the page\'s own clock, its keydown to the frame drawn: p50', 'BM_KeyToPaint',
        metric='page_p50_ms', unit='ms'),
    Row('bench_browser', 'the same: p99', 'BM_KeyToPaint', metric='page_p99_ms', unit='ms'),
]
