import { useRef, type MouseEvent, type ReactNode } from "react";
import { backdrop_style, close_button_style, header_row_style, panel_style, title_style } from "./dialog_styles";

/**
 * A modal panel over the whole page with its title and "✕". A click on the backdrop closes
 * it, but only one that was also pressed there: a text selection dragged out of a field
 * ends with a click on the backdrop too, and must not throw away what was typed.
 */
export function DialogFrame({ title, width, on_close, children }: { title: string; width: number; on_close: () => void; children: ReactNode }) {
  const pressed_on_backdrop = useRef(false);
  const on_press = (event: MouseEvent) => {
    pressed_on_backdrop.current = event.target === event.currentTarget;
  };
  const on_click = (event: MouseEvent) => {
    if (event.target === event.currentTarget && pressed_on_backdrop.current) on_close();
  };
  return (
    <div style={backdrop_style} onMouseDown={on_press} onClick={on_click}>
      <div style={panel_style(width)} role="dialog" aria-modal="true" aria-label={title}>
        <div style={header_row_style}>
          <span style={title_style}>{title}</span>
          <button type="button" style={close_button_style} onClick={on_close}>
            ✕
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
