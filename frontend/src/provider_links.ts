import { provider_console_host } from "./build_settings";
import { open_external_url } from "./platform";

/** The model provider's key settings page, where a user makes a key. */
const provider_key_settings_url = `${provider_console_host}/settings/keys`;

/** Placeholder of a key field: the provider's published key prefix and an ellipsis. */
export const provider_key_placeholder = "sk-ant-…";

/** Opens the key settings page in the user's browser; a failure to open it shows nothing. */
export function open_provider_key_settings(): void {
  open_external_url(provider_key_settings_url).catch(() => undefined);
}
