<resources>
	<resource name="movie_scene" type="resource_scene">
		<movie_player name="movie_window" marker="movie" model="samples.quad" local="640 0 0 0 480 0 0 0 1 512 384 0">
			<animation name="movie" speed="1"/>
			<text name="subtitle" marker="subtitle" local="0.002 0 0 0 0.002 0 0 0 1 -0.45 -0.4 0"/>
			<geometry name="skip" marker="skip" model="samples.quad" local="0.15 0 0 0 0.1 0 0 0 1 0.4 -0.4 0"/>
		</movie_player>
	</resource>
</resources>
