import type { LabelCount, MailFolder } from "../api";
import type { InboxTextSet } from "../texts";
import { FilterPopover } from "./FilterPopover";
import { FolderPopover } from "./FolderPopover";
import { InboxTabs } from "./InboxTabs";
import type { InboxFilters } from "./inboxFilters";
import type { InboxTab } from "./paging";
import type { SearchCommand } from "./searchModel";
import { SmartSearchBar } from "./SmartSearchBar";
import type { InboxSearch } from "./useInboxSearch";

interface InboxToolbarProps {
  disabled: boolean;
  searchText: string;
  onSearchChange: (text: string) => void;
  onSearchCommand: (command: SearchCommand) => void;
  search: Pick<InboxSearch, "recentSearches" | "searching" | "smartResults">;
  searchResultShown: boolean;
  filters: InboxFilters;
  onFiltersChange: (filters: InboxFilters) => void;
  tab: InboxTab;
  onTabChange: (tab: InboxTab) => void;
  availableLabels: readonly LabelCount[];
  availableTags: readonly string[];
  folders: readonly MailFolder[];
  foldersLoaded: boolean;
  folder: MailFolder | null;
  onFolderChange: (folder: MailFolder | null) => void;
  language: string;
  texts: InboxTextSet;
}

export function InboxToolbar(props: InboxToolbarProps) {
  const { texts, disabled } = props;
  return (
    <div className="flex flex-wrap items-center gap-2 px-6 pb-3">
      <SmartSearchBar
        value={props.searchText}
        onChange={props.onSearchChange}
        onCommand={props.onSearchCommand}
        recentSearches={props.search.recentSearches}
        searching={props.search.searching}
        aiResultShown={props.search.smartResults !== null}
        resultShown={props.searchResultShown}
        disabled={disabled}
        language={props.language}
        texts={texts}
      />
      <FolderPopover
        folders={props.folders}
        loaded={props.foldersLoaded}
        selected={props.folder}
        onSelect={props.onFolderChange}
        disabled={disabled}
        texts={texts}
      />
      <FilterPopover
        filters={props.filters}
        onFiltersChange={props.onFiltersChange}
        tab={props.tab}
        onTabChange={props.onTabChange}
        availableLabels={props.availableLabels}
        availableTags={props.availableTags}
        disabled={disabled}
      />
      <InboxTabs tab={props.tab} onChange={props.onTabChange} disabled={disabled} texts={texts} />
    </div>
  );
}
