import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles.css";
import { PageRouter } from "./router";

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <PageRouter />
  </StrictMode>,
);
