import { Building2, CircleHelp, LogOut } from "lucide-react";
import { useNavigate } from "react-router-dom";
import { commonTexts, fillPlaceholders, useTexts } from "@/core/i18n";
import { LanguagePicker } from "@/core/i18n/LanguagePicker";
import { signOut } from "@/core/session";
import { avatarLetter, badgeMemberCount, badgeName, profileName } from "./frameAccount";
import type { FrameAccount } from "./useFrameAccount";
import { layoutTexts } from "./layoutTexts";
import { sidebarItemClass, sidebarItemIdleClass } from "./SidebarNavigation";
import { SidebarTooltip } from "./SidebarTooltip";
import { ThemeCycleButton } from "./ThemeCycleButton";

interface SidebarFooterProps {
  collapsed: boolean;
  account: FrameAccount;
}

export function SidebarFooter({ collapsed, account }: SidebarFooterProps) {
  return (
    <div className="flex flex-col gap-1 border-t border-line px-3 pt-3 pb-3">
      <OrganizationBadge collapsed={collapsed} account={account} />
      <HelpButton collapsed={collapsed} />
      {!collapsed && (
        <div className="flex items-center justify-between px-1 py-1.5">
          <ThemeCycleButton />
          <LanguagePicker side="top" />
        </div>
      )}
      <UserArea collapsed={collapsed} account={account} />
    </div>
  );
}

function OrganizationBadge({ collapsed, account }: SidebarFooterProps) {
  const texts = useTexts(layoutTexts);
  const common = useTexts(commonTexts);
  const navigate = useNavigate();
  const { organization, tenant, isLoadingOrganization } = account;
  if (isLoadingOrganization || (!organization && !tenant)) return null;

  const name = badgeName(organization, tenant, common.company);
  const count = badgeMemberCount(organization);
  const members = count === 1 ? texts.oneMember : fillPlaceholders(texts.members, { count });
  return (
    <SidebarTooltip enabled={collapsed} content={name}>
      <button
        type="button"
        onClick={() => navigate("/organization")}
        aria-label={collapsed ? name : undefined}
        className={`${sidebarItemClass} ${sidebarItemIdleClass} ${collapsed ? "justify-center px-0" : ""}`}
      >
        <span className="flex size-7 shrink-0 items-center justify-center rounded-md bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
          <Building2 className="size-4" aria-hidden="true" />
        </span>
        {!collapsed && (
          <span className="flex min-w-0 flex-col text-left">
            <span className="truncate text-ink">{name}</span>
            <span className="text-xs font-normal text-ink-muted">{members}</span>
          </span>
        )}
      </button>
    </SidebarTooltip>
  );
}

function HelpButton({ collapsed }: { collapsed: boolean }) {
  const texts = useTexts(layoutTexts);
  const navigate = useNavigate();
  return (
    <SidebarTooltip enabled={collapsed} content={texts.help}>
      <button
        type="button"
        onClick={() => navigate("/guides")}
        aria-label={collapsed ? texts.help : undefined}
        className={`${sidebarItemClass} ${sidebarItemIdleClass} ${collapsed ? "justify-center px-0" : ""}`}
      >
        <CircleHelp className="size-[18px] shrink-0" aria-hidden="true" strokeWidth={1.75} />
        {!collapsed && <span>{texts.help}</span>}
      </button>
    </SidebarTooltip>
  );
}

function UserArea({ collapsed, account }: SidebarFooterProps) {
  const texts = useTexts(layoutTexts);
  const navigate = useNavigate();
  const { profile } = account;
  const avatar = (
    <span
      aria-hidden="true"
      className="flex size-8 shrink-0 items-center justify-center rounded-full bg-accent-500 text-sm font-semibold text-white"
    >
      {avatarLetter(profile)}
    </span>
  );

  if (collapsed) {
    const name = profileName(profile, texts.profile);
    return (
      <SidebarTooltip enabled content={name}>
        <button
          type="button"
          aria-label={name}
          onClick={() => navigate("/profile")}
          className={`${sidebarItemClass} justify-center px-0 ${sidebarItemIdleClass}`}
        >
          {avatar}
        </button>
      </SidebarTooltip>
    );
  }

  return (
    <div className="flex items-center gap-1 rounded-lg">
      <button
        type="button"
        onClick={() => navigate("/profile")}
        className={`${sidebarItemClass} ${sidebarItemIdleClass} min-w-0 flex-1 px-1.5`}
      >
        {avatar}
        <span className="flex min-w-0 flex-col text-left">
          <span className="truncate text-ink">{profileName(profile, texts.user)}</span>
          <span className="flex items-center gap-1.5 text-xs font-normal text-ink-muted">
            <span className="size-1.5 rounded-full bg-emerald-500" aria-hidden="true" />
            {texts.online}
          </span>
        </span>
      </button>
      <SidebarTooltip enabled side="top" content={texts.logOut}>
        <button
          type="button"
          aria-label={texts.logOut}
          onClick={() => void signOut()}
          className="inline-flex size-8 shrink-0 items-center justify-center rounded-md text-ink-muted transition-colors duration-150 hover:bg-red-50 hover:text-red-600 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500 dark:hover:bg-red-500/10 dark:hover:text-red-400"
        >
          <LogOut className="size-4" aria-hidden="true" />
        </button>
      </SidebarTooltip>
    </div>
  );
}
