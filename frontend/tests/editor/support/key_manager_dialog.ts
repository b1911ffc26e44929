import type { Locator, Page } from "playwright-core";

export const label_placeholder = "Label (e.g. Personal, Orvo Enterprise)";
export const key_placeholder = "sk-ant-…";
export const no_keys_text = "No keys yet — add one below.";

/** One listed key as the user sees it. */
export interface ShownRow {
  mark: string;
  label: string;
  masked: string;
  badge: boolean;
}

export function title(page: Page): Locator {
  return page.getByText("Anthropic API keys", { exact: true });
}

/** The panel: the box that holds the title. */
export function panel(page: Page): Locator {
  return title(page).locator("xpath=../..");
}

export function backdrop(page: Page): Locator {
  return panel(page).locator("xpath=..");
}

export async function open_key_manager(page: Page): Promise<void> {
  await page.locator('button[title="Manage Anthropic API keys / accounts"]').click();
  await title(page).waitFor();
}

export function label_field(page: Page): Locator {
  return page.getByPlaceholder(label_placeholder, { exact: true });
}

export function key_field(page: Page): Locator {
  return page.getByPlaceholder(key_placeholder, { exact: true });
}

export function add_button(page: Page): Locator {
  return panel(page).getByRole("button", { name: "Add", exact: true });
}

export function close_button(page: Page): Locator {
  return panel(page).getByRole("button", { name: "✕", exact: true });
}

export function activate_button(page: Page, row: number): Locator {
  return page.locator('button[title="Use this account"]').nth(row);
}

export function remove_button(page: Page, row: number): Locator {
  return page.locator('button[title="Remove"]').nth(row);
}

/** The rows in order, read from their buttons' surroundings. */
export function shown_rows(page: Page): Promise<ShownRow[]> {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('button[title="Use this account"]')).map((button) => {
      const row = button.parentElement!;
      const block = button.nextElementSibling!;
      return {
        mark: button.textContent ?? "",
        label: block.children[0].textContent ?? "",
        masked: block.children[1].textContent ?? "",
        badge: Array.from(row.children).some((child) => child.textContent === "Active"),
      };
    }),
  );
}

/** The error line: the panel's text drawn in the error colour. */
export function error_lines(page: Page): Promise<string[]> {
  return panel(page).evaluate((box) =>
    Array.from(box.querySelectorAll("div"))
      .filter((element) => getComputedStyle(element).color === "rgb(255, 107, 107)")
      .map((element) => element.textContent ?? ""),
  );
}
