import { render, screen } from "@testing-library/react";
import { RootErrorBoundary } from "./RootErrorBoundary";
import { renderErrorPage } from "./renderErrorPage";

function Broken(): never {
  throw new Error("Screen exploded");
}

describe("error pages", () => {
  it("the root boundary replaces the UI with the error and its stack", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <RootErrorBoundary>
        <p>Indbakke</p>
        <Broken />
      </RootErrorBoundary>,
    );
    expect(screen.getByRole("heading", { name: "Error" })).toBeInTheDocument();
    expect(screen.getByText("Screen exploded")).toBeInTheDocument();
    expect(screen.getByText(/at Broken/)).toBeInTheDocument();
    expect(screen.queryByText("Indbakke")).not.toBeInTheDocument();
  });

  it("the render-error page writes the failure as text, never as markup", () => {
    const root = document.createElement("div");
    root.innerHTML = "<p>old content</p>";
    renderErrorPage(root, new Error('<img src="x" onerror="alert(1)">'));
    expect(root.querySelector("h1")?.textContent).toBe("Render Error");
    expect(root.querySelector("img")).toBeNull();
    expect(root.textContent).toContain('<img src="x" onerror="alert(1)">');
    expect(root.textContent).not.toContain("old content");
    const page = root.firstElementChild as HTMLElement;
    expect(page.style.color).toBe("rgb(220, 38, 38)");
    expect(page.style.background).toContain("rgb(255, 255, 255)");
    expect(page.style.fontFamily).toContain("monospace");
  });
});
