/** Hosts fixed at build time; the CMake build passes them in, tests point them at 127.0.0.1. */
export const maker_web_host: string = import.meta.env.VITE_MAKER_WEB_HOST || "https://orvofoundation.com";
export const maker_feedback_host: string = import.meta.env.VITE_MAKER_FEEDBACK_HOST || "https://orvofoundation.com";
export const assistant_web_host: string = import.meta.env.VITE_ASSISTANT_WEB_HOST || "https://claude.ai";
export const provider_console_host: string = import.meta.env.VITE_PROVIDER_CONSOLE_HOST || "https://console.anthropic.com";
